/*
 * Checks how a store behaves where it may not write, and when several stores create the same file
 * at once. The first test fills a file, blocks writing, and expects the old values to be readable
 * while changes stay in memory. The second lets threads open one new file together, then writes
 * through each store and reads everything back through another.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "tests/engine/prefs/LogCapture.h"
#include "tests/engine/prefs/SampleValues.h"
#include "tests/support/TempDir.h"

namespace {

using engine::PreferenceStore;
namespace fs = std::filesystem;

// Makes the folder of file unwritable for this process until destroyed. Permissions do not stop root, so as root
// folders take the places of the WAL and its shared-memory file: SQLite can then neither write nor make them, which
// is what a read-only folder or mount does to it.
class UnwritableLocation {
public:
    explicit UnwritableLocation(const fs::path& file) : folder_(file.parent_path()) {
        if (geteuid() != 0) {
            // Read and search rights still let SQLite open the existing file, but it can no longer
            // create files beside it.
            fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
            restore_ = true;
        } else {
            for (const char* side : {"-wal", "-shm"}) {
                fs::remove(file.string() + side);  // emptied by the last store's save
                fs::create_directory(file.string() + side);
            }
        }
    }
    UnwritableLocation(const UnwritableLocation&) = delete;
    UnwritableLocation& operator=(const UnwritableLocation&) = delete;
    ~UnwritableLocation() {
        // Gives the owner full rights, not the exact earlier ones, so files can be created here
        // again.
        if (restore_) fs::permissions(folder_, fs::perms::owner_all);
    }

private:
    fs::path folder_;
    bool restore_ = false;
};

TEST(PreferenceStoreLocation, AnUnwritableLocationReadsTheStoredValuesAndKeepsChangesInMemory) {
    testing_support::TempDir folder;
    const fs::path file = folder.path() / "prefs.sqlite";
    {
        PreferenceStore store(file);
        test::WriteSamples(store);
    }
    {
        // Declared before the store and so destroyed after it: even the store's closing happens
        // while writing is blocked.
        UnwritableLocation unwritable(file);
        test::LogCapture log;
        PreferenceStore store(file);
        EXPECT_FALSE(store.IsPersistent());
        test::ExpectSamples(store);
        ASSERT_EQ(log.Sink().Lines().size(), 1u);
        const std::string& line = log.Sink().Lines().front();
        EXPECT_NE(line.find(file.string()), std::string::npos) << line;
        EXPECT_NE(line.find("read its values and keeping changes in memory only"), std::string::npos) << line;
        store.SetInt("Mission", 99);
        EXPECT_EQ(store.GetInt("Mission"), 99);
    }
    // As root the blocking folders outlive the guard, whose destructor only restores permissions.
    // Left in place, they would block the next store as well.
    for (const char* side : {"-wal", "-shm"}) {
        if (fs::is_directory(file.string() + side)) fs::remove(file.string() + side);
    }
    // Mission must read 7 again, not the 99 that was set in memory.
    PreferenceStore reopened(file);
    test::ExpectSamples(reopened);  // the file is as it was: nothing moved aside, nothing written
}

TEST(PreferenceStoreLocation, StoresOpeningANewFileTogetherAllKeepWritingToIt) {
    testing_support::TempDir folder;
    const fs::path file = folder.path() / "prefs.sqlite";
    constexpr int kOpeners = 8;
    test::LogCapture log;
    {
        // Sized before the threads start, so each one fills its own element and the vector never
        // moves its storage under them.
        std::vector<std::unique_ptr<PreferenceStore>> stores(kOpeners);
        // Holds every thread until the last has arrived, so that the opens overlap instead of
        // running one after another.
        std::latch start(kOpeners);
        std::vector<std::thread> openers;
        for (int i = 0; i < kOpeners; ++i) {
            openers.emplace_back([&, i] {
                start.arrive_and_wait();
                stores[static_cast<std::size_t>(i)] = std::make_unique<PreferenceStore>(file);
            });
        }
        for (std::thread& opener : openers) opener.join();
        for (int i = 0; i < kOpeners; ++i) {
            EXPECT_TRUE(stores[static_cast<std::size_t>(i)]->IsPersistent()) << i;
            // Opener 0 writes 1 and opener 7 writes 8. No value is 0, so a lost write, which reads
            // as 0, cannot pass below.
            stores[static_cast<std::size_t>(i)]->SetInt("opener " + std::to_string(i), i + 1);
        }
    }
    for (const std::string& line : log.Sink().Lines()) ADD_FAILURE() << line;
    PreferenceStore reader(file);
    for (int i = 0; i < kOpeners; ++i) EXPECT_EQ(reader.GetInt("opener " + std::to_string(i)), i + 1) << i;
}

}  // namespace
