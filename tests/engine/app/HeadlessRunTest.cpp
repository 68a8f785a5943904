/*
 * Starts the built game as a child process with no window and judges it from outside, by its exit
 * code, its printed output and the log files it leaves. A run that works must exit with zero and
 * report its frames; a missing scene, broken content or a bad option must exit with something else
 * and say why. The tests point preferences, and where needed logs and content, at temporary
 * folders, so that they affect neither each other nor the user's own files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ProcessRun.h"
#include "tests/support/TempDir.h"

using testing_support::TempDir;

namespace {

using testing_support::ProcessRun;

// Runs the real game binary and collects what it prints.
ProcessRun RunContrail(const std::string& arguments) {
    // Error output is joined to standard output, so a message is found whichever of the two it was
    // written to.
    return testing_support::RunCommand(std::string(CONTRAIL_BINARY) + " " + arguments + " 2>&1");
}

// Splits at newlines without adding an empty line for a final one: "a\nb\n" gives two lines, so a
// single message with its newline counts as one. Empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // With no newline left, end is npos and the length is larger than the text; substr then
        // stops at the end of the text.
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

class HeadlessRun : public ::testing::Test {
protected:
    // The path is quoted for the shell, since the whole command is passed as one string.
    std::string Prefs() const { return "--prefs '" + (temp_.path() / "prefs.sqlite").string() + "'"; }
    TempDir temp_;
};

// A file that can't be opened gives an empty text, so a check that something is absent would pass
// on a missing file. The tests pair such checks with one that must find text in the same file.
std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(HeadlessRun, SampleSceneRunsAndExitsZero) {
    const ProcessRun run = RunContrail("--headless --scene Sample --seconds 2 --seed 7 --verbose " + Prefs());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Sample: one second in"), std::string::npos) << run.output;
    // Two seconds at 60 frames a second are 120 frames, a count that doesn't depend on how fast
    // the machine is.
    EXPECT_NE(run.output.find("'Sample' ran 120 frames"), std::string::npos) << run.output;
}

// The whole log goes to the state folder's contrail.log, the previous run's to contrail.log.1; the
// terminal shows only warnings and errors.
TEST_F(HeadlessRun, TheLogGoesToTheStateFolderRotatedPerRunAndTheTerminalShowsWarningsOnly) {
    const std::filesystem::path state = temp_.path() / "state";
    const std::filesystem::path log = state / "contrail" / "contrail.log";
    const std::string env = "XDG_STATE_HOME='" + state.string() + "' ";
    const ProcessRun first = testing_support::RunCommand(env + CONTRAIL_BINARY + " --headless --scene Sample --seconds 2 " +
                                                         Prefs() + " 2>&1");
    EXPECT_EQ(first.exitCode, 0) << first.output;
    // The same scene prints this line in the test above, which passes --verbose. Without that
    // option it goes to the log alone, while the summary of the run is still printed.
    EXPECT_EQ(first.output.find("Sample: one second in"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("'Sample' ran 120 frames"), std::string::npos) << first.output;
    EXPECT_NE(FileText(log).find("Sample: one second in, Beacon B goes dark\n"), std::string::npos) << FileText(log);
    // With no earlier run in this state folder there is nothing to rotate.
    EXPECT_FALSE(std::filesystem::exists(log.string() + ".1"));

    // The second run fails on purpose: rotation must happen even then, leaving its error in the
    // new log and the first run's text in the old one.
    const ProcessRun second = testing_support::RunCommand(env + CONTRAIL_BINARY + " --headless --scene Nowhere " +
                                                          Prefs() + " 2>&1");
    EXPECT_NE(second.exitCode, 0);
    const std::string missing = "Scene 'Nowhere' couldn't be loaded";
    EXPECT_NE(second.output.find(missing), std::string::npos) << second.output;
    EXPECT_NE(FileText(log).find(missing), std::string::npos) << FileText(log);
    EXPECT_EQ(FileText(log).find("Sample: one second in"), std::string::npos) << FileText(log);
    EXPECT_NE(FileText(log.string() + ".1").find("Sample: one second in, Beacon B goes dark\n"), std::string::npos);
}

TEST_F(HeadlessRun, UnknownSceneExitsNonZeroWithOneMessage) {
    const ProcessRun run = RunContrail("--headless --scene Nowhere --seconds 1 " + Prefs());
    EXPECT_NE(run.exitCode, 0);
    const auto lines = Lines(run.output);
    // Asserted, because the next line reads the first entry and there must be one.
    ASSERT_EQ(lines.size(), 1u) << run.output;
    EXPECT_EQ(lines[0], "Scene 'Nowhere' couldn't be loaded because it is not in the build list (content/build.json)");
}

TEST_F(HeadlessRun, BrokenSceneFileExitsNonZeroNamingTheFileAndPlace) {
    TempDir content;
    content.Write("build.json", R"({"scenes": ["Bad"]})");
    // The file is valid JSON but gives Rotator a field it doesn't have. The message must lead to
    // the exact spot: first object, named X, first component, field Speed.
    content.Write("scenes/Bad.json", R"({"objects": [{"name": "X", "components": [{"type": "Rotator", "Speed": 1}]}]})");
    const ProcessRun run = RunContrail("--headless --scene Bad --content '" + content.path().string() + "' " + Prefs());
    EXPECT_NE(run.exitCode, 0);
    const auto lines = Lines(run.output);
    ASSERT_EQ(lines.size(), 1u) << run.output;
    EXPECT_NE(lines[0].find("content/scenes/Bad.json: objects[0] \"X\".components[0] Rotator.Speed: expected a field of "
                            "Rotator, found unknown field 'Speed'"),
              std::string::npos)
        << lines[0];
}

TEST_F(HeadlessRun, BrokenBuildListExitsNonZero) {
    TempDir content;
    // A text stands where the list of scenes belongs. No scene is named on the command line, so
    // the list is all the run has to go by.
    content.Write("build.json", R"({"scenes": "Menu"})");
    const ProcessRun run = RunContrail("--headless --content '" + content.path().string() + "' " + Prefs());
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("content/build.json"), std::string::npos) << run.output;
}

TEST_F(HeadlessRun, BadArgumentsAreRefused) {
    const ProcessRun run = RunContrail("--headless --seconds lots " + Prefs());
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("--seconds"), std::string::npos) << run.output;
}

}  // namespace
