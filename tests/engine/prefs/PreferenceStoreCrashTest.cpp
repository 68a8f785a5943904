#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "tests/engine/prefs/SampleValues.h"
#include "tests/support/TempDir.h"

namespace {

using engine::PreferenceStore;
namespace fs = std::filesystem;

// A child process writes and dies without running a single destructor; the parent then reads what is left.
struct CrashCase {
    const char* name;
    bool saveBeforeDying;
    bool killed;  // SIGKILL; otherwise _exit
};

void PrintTo(const CrashCase& c, std::ostream* out) { *out << c.name; }

class PreferenceStoreCrash : public testing::TestWithParam<CrashCase> {};

constexpr int ChildCouldNotOpen = 3;

TEST_P(PreferenceStoreCrash, LosesNothingWritten) {
    const CrashCase& c = GetParam();
    testing_support::TempDir folder;
    const fs::path file = folder.path() / "prefs.sqlite";

    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        auto* store = new PreferenceStore(file);  // never deleted: no destructor may save for it
        if (!store->IsPersistent()) _exit(ChildCouldNotOpen);
        test::WriteSamples(*store);
        if (c.saveBeforeDying) store->Save();
        if (c.killed) kill(getpid(), SIGKILL);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (c.killed) {
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    } else {
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }

    const fs::path wal = fs::path(file.string() + "-wal");
    if (c.saveBeforeDying) {
        // Save moved everything into the database file itself: it must do without the log files.
        EXPECT_TRUE(!fs::exists(wal) || fs::file_size(wal) == 0);
        fs::remove(wal);
        fs::remove(fs::path(file.string() + "-shm"));
    } else {
        // Closing would have folded the log into the database and deleted it; its content shows nobody closed.
        ASSERT_TRUE(fs::exists(wal));
        EXPECT_GT(fs::file_size(wal), 0u);
    }

    PreferenceStore reopened(file);
    test::ExpectSamples(reopened);
}

INSTANTIATE_TEST_SUITE_P(Child, PreferenceStoreCrash,
                         testing::Values(CrashCase{"ExitsRightAfterWriting", false, false},
                                         CrashCase{"IsKilledRightAfterWriting", false, true},
                                         CrashCase{"ExitsRightAfterSaving", true, false},
                                         CrashCase{"IsKilledRightAfterSaving", true, true}),
                         [](const testing::TestParamInfo<CrashCase>& info) { return std::string(info.param.name); });

}  // namespace
