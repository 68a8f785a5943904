// The game binary's command line: a wrong option, folder or file is refused before the run starts, with a
// non-zero exit and one line saying what is wrong.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/support/ProcessRun.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::ProcessRun;
using testing_support::TempDir;

// "{dir}" in a case's arguments and expectations stands for a fresh empty folder.
std::string WithFolder(std::string text, const std::string& folder) {
    for (std::size_t at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}", at + folder.size())) {
        text.replace(at, 5, folder);
    }
    return text;
}

struct RefusedCase {
    const char* arguments;
    std::vector<const char*> says;  // each part must be in the one line
};

TEST(CommandLine, EachWrongOptionIsOneClearLineAndANonZeroExit) {
    const std::vector<RefusedCase> cases = {
        {"--seconds abc", {"contrail: --seconds: 'abc' is not a number of seconds"}},
        {"--seconds 2x", {"--seconds: '2x' is not a number of seconds"}},
        {"--seconds -1", {"--seconds: '-1' is negative: a run lasts 0 seconds or more"}},
        {"--seconds 1e400", {"--seconds: '1e400' is more seconds than a run can last: at most 1000000000"}},
        {"--seed abc", {"--seed", "abc"}},
        {"--width 0", {"--width", "0"}},
        {"--no-such-option", {"--no-such-option"}},
        {"--content {dir}", {"contrail: the content folder '{dir}' has no build list (build.json)"}},
        {"--content {dir}/missing", {"--content", "{dir}/missing"}},
        {"--generated {dir}",
         {"contrail: the generated content folder '{dir}' holds no generated content", "tools/build",
          "contentgen '{dir}'"}},
        {"--screenshot {dir}/no/such/folder/shot.png",
         {"contrail: --screenshot '{dir}/no/such/folder/shot.png': the file can't be written (No such file or "
          "directory)"}},
        {"--screenshot {dir}", {"contrail: --screenshot '{dir}': the file can't be written (Is a directory)"}},
    };
    for (const RefusedCase& c : cases) {
        TempDir folder;
        TempDir home;
        const std::string arguments = WithFolder(c.arguments, folder.path().string());
        SCOPED_TRACE(arguments);
        // The user data folder is where the stored preferences would go by default.
        const ProcessRun run =
            testing_support::RunCommand("XDG_DATA_HOME='" + home.path().string() + "' " + std::string(CONTRAIL_BINARY) +
                                        " --headless --seconds 0.1 " + arguments + " 2>&1");
        EXPECT_NE(run.exitCode, 0) << run.output;
        ASSERT_FALSE(run.output.empty());
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << "one line:\n" << run.output;
        EXPECT_EQ(run.output.rfind("contrail: ", 0), 0u) << run.output;
        // Short enough to read: no printed limits of a number type.
        EXPECT_LT(run.output.size(), 240u) << run.output;
        for (const char* part : c.says) {
            EXPECT_NE(run.output.find(WithFolder(part, folder.path().string())), std::string::npos)
                << "missing: " << part << "\n"
                << run.output;
        }
        // Refused before the run: nothing played, no user data folder or stored preferences made.
        EXPECT_EQ(run.output.find(" ran "), std::string::npos) << run.output;
        EXPECT_TRUE(std::filesystem::is_empty(home.path())) << run.output;
    }
}

TEST(CommandLine, AWritableScreenshotIsCheckedWithoutLeavingAFileWhenTheRunFails) {
    TempDir home;
    const std::filesystem::path shot = home.path() / "shot.png";
    const ProcessRun run = testing_support::RunCommand(
        std::string(CONTRAIL_BINARY) + " --headless --scene Nowhere --prefs '" +
        (home.path() / "prefs.sqlite").string() + "' --screenshot '" + shot.string() + "' 2>&1");
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Scene 'Nowhere' couldn't be loaded"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(shot));
}

TEST(CommandLine, VersionNamesTheProjectVersionAndTheCommitOfACheckout) {
    TempDir home;
    const ProcessRun run = testing_support::RunCommand("XDG_DATA_HOME='" + home.path().string() + "' " +
                                                       std::string(CONTRAIL_BINARY) + " --version 2>&1");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(std::filesystem::is_empty(home.path()));
    const bool checkout = std::filesystem::exists(std::filesystem::path(CONTRAIL_SOURCE_DIR) / ".git");
    const std::string version = std::regex_replace(CONTRAIL_VERSION, std::regex("\\."), "\\.");
    const std::regex expected(checkout ? "contrail " + version + " \\(commit [0-9a-f]{12}\\)\n"
                                       : "contrail " + version + "\n");
    EXPECT_TRUE(std::regex_match(run.output, expected)) << run.output;
}

}  // namespace
