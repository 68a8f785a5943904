/*
 * Exercises the store's public calls on healthy files, in memory only, and against a locked
 * database. Most tests write through one store and read through a second one, so the values must
 * have come from the file and not from the writer's memory. The locked case keeps its first store
 * open throughout and tries two ways to get the refused value written. The last test changes
 * environment variables under a guard that puts them back.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "tests/engine/prefs/LogCapture.h"
#include "tests/engine/prefs/SampleValues.h"
#include "tests/support/TempDir.h"

namespace {

using engine::PreferenceStore;
namespace fs = std::filesystem;

TEST(PreferenceStore, NewFileInNewFoldersReadsDefaultsQuietly) {
    testing_support::TempDir folder;
    const fs::path file = folder.path() / "deep" / "er" / "prefs.sqlite";
    test::LogCapture log;
    for (int run = 0; run < 2; ++run) {  // creating, then reopening the empty store
        SCOPED_TRACE(run);
        PreferenceStore store(file);
        EXPECT_TRUE(store.IsPersistent());
        for (const char* key : {"Mission", "kill", "Control", "", "never written"}) {
            EXPECT_EQ(store.GetInt(key), 0) << key;
            EXPECT_EQ(store.GetString(key), "") << key;
        }
    }
    EXPECT_TRUE(fs::is_regular_file(file));
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(log.Sink().Lines().empty()) << log.Sink().Lines().front();
}

TEST(PreferenceStore, WritesAreReadAtOnceAndSurviveReopening) {
    testing_support::TempDir folder;
    const fs::path file = folder.path() / "prefs.sqlite";
    {
        PreferenceStore store(file);
        test::WriteSamples(store);
        // Read before closing as well, so a failure here points to the store's memory and one
        // after reopening to the file.
        test::ExpectSamples(store);
    }
    PreferenceStore reopened(file);
    test::ExpectSamples(reopened);
}

TEST(PreferenceStore, KeyChangesTypeWithItsLastWrite) {
    testing_support::TempDir folder;
    const fs::path file = folder.path() / "prefs.sqlite";
    {
        PreferenceStore store(file);
        store.SetString("Control", "Gyro");
        // A key holds one value of one type. Asking for the other type gives that type's default
        // and converts nothing, so even the 3 below does not read as text.
        EXPECT_EQ(store.GetInt("Control"), 0);
        store.SetInt("Control", 3);
        EXPECT_EQ(store.GetString("Control"), "");
        EXPECT_EQ(store.GetInt("Control"), 3);
    }
    {
        PreferenceStore store(file);
        EXPECT_EQ(store.GetInt("Control"), 3);
        EXPECT_EQ(store.GetString("Control"), "");
        store.SetString("Control", "Touch");
        EXPECT_EQ(store.GetInt("Control"), 0);
    }
    PreferenceStore store(file);
    EXPECT_EQ(store.GetString("Control"), "Touch");
    EXPECT_EQ(store.GetInt("Control"), 0);
}

TEST(PreferenceStore, KeysAreCaseSensitive) {
    // If keys were compared without regard to case, all four would share one entry and each would
    // read 4, the last value written.
    const std::vector<std::pair<std::string, int>> keys = {{"kill", 1}, {"Kill", 2}, {"KILL", 3}, {"kilL", 4}};
    testing_support::TempDir folder;
    const fs::path file = folder.path() / "prefs.sqlite";
    {
        PreferenceStore store(file);
        for (const auto& [key, value] : keys) store.SetInt(key, value);
    }
    PreferenceStore store(file);
    for (const auto& [key, value] : keys) EXPECT_EQ(store.GetInt(key), value) << key;
    EXPECT_EQ(store.GetInt("t1_plane"), 0);
}

TEST(PreferenceStore, InMemoryStoreWorksWithoutAFile) {
    test::LogCapture log;
    PreferenceStore store(PreferenceStore::InMemory{});
    EXPECT_FALSE(store.IsPersistent());
    test::WriteSamples(store);
    store.Save();
    test::ExpectSamples(store);
    EXPECT_TRUE(log.Sink().Lines().empty());
}

// Another connection holding the write lock makes the store's write fail, as a busy or full disk would.
struct RetryCase {
    const char* name;
    void (*retry)(PreferenceStore& store);
};

// Lets GoogleTest show the case by name rather than as raw bytes.
void PrintTo(const RetryCase& c, std::ostream* out) { *out << c.name; }

class PreferenceStoreFailedWrite : public testing::TestWithParam<RetryCase> {};

TEST_P(PreferenceStoreFailedWrite, IsLoggedKeptInMemoryAndWrittenLater) {
    testing_support::TempDir folder;
    const fs::path file = folder.path() / "prefs.sqlite";
    PreferenceStore store(file);
    // Puts 1 into the file, so a retry that writes nothing leaves the reader below with 1 instead
    // of 5.
    store.SetInt("kill", 1);

    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &blocker), SQLITE_OK);
    // IMMEDIATE takes the write lock at once. A plain BEGIN would take no lock before its first
    // statement, and the store's write would succeed.
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        test::LogCapture log;
        store.SetInt("kill", 5);
        EXPECT_EQ(log.Sink().Count("could not write \"kill\""), 1);
        EXPECT_EQ(log.Sink().Lines().size(), 1u);
    }
    EXPECT_EQ(store.GetInt("kill"), 5);
    // Nothing was changed in this transaction; ending it only releases the lock, which must happen
    // before the retry.
    ASSERT_EQ(sqlite3_exec(blocker, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(blocker);

    // When the retry sets 5 again, memory already holds 5 but the file still has 1. The store must
    // therefore not drop a write just because the value looks unchanged.
    GetParam().retry(store);
    PreferenceStore reader(file);  // reads the file, not the first store's memory
    EXPECT_EQ(reader.GetInt("kill"), 5);
}

INSTANTIATE_TEST_SUITE_P(RetriedBy, PreferenceStoreFailedWrite,
                         testing::Values(RetryCase{"Save", [](PreferenceStore& store) { store.Save(); }},
                                         RetryCase{"WritingTheSameValueAgain",
                                                   [](PreferenceStore& store) { store.SetInt("kill", 5); }}),
                         [](const testing::TestParamInfo<RetryCase>& info) { return std::string(info.param.name); });

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
public:
    // No value means the variable is removed, which is not the same as setting it to an empty
    // string. The name is kept as a pointer and must outlive the object, as the literals used here
    // do.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into a string because the text getenv points to may change with the setenv below.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    // Stays empty if the variable did not exist, and the destructor then removes it instead of
    // leaving an empty one.
    std::optional<std::string> old_;
};

TEST(PreferenceStore, DefaultPathFollowsXdgDataHome) {
    struct Case {
        std::optional<std::string> xdgDataHome;
        const char* expected;
    };
    // Only an absolute XDG_DATA_HOME counts. Unset, empty and relative values all fall back to
    // .local/share under HOME.
    const Case cases[] = {
        {"/srv/data", "/srv/data/contrail/prefs.sqlite"},
        {std::nullopt, "/home/pilot/.local/share/contrail/prefs.sqlite"},
        {"", "/home/pilot/.local/share/contrail/prefs.sqlite"},
        {"relative/data", "/home/pilot/.local/share/contrail/prefs.sqlite"},
    };
    ScopedEnv home("HOME", "/home/pilot");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdgDataHome.value_or("(unset)"));
        // Destroyed at the end of each round, so no case sees the value of the one before.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(PreferenceStore::DefaultPath(), fs::path(c.expected));
    }
}

}  // namespace
