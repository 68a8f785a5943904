/*
 * Runs the built game as a child process and judges it by its exit code, its printed text and the
 * PNG it writes. Contrail assembles one shell command around the binary and returns the result of
 * the run. Each test hands it a fresh temporary directory, which holds the preferences and the
 * screenshot.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/render/ImageFile.h"
#include "tests/support/ProcessRun.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::ProcessRun;

// The game binary, without a display. When it draws offscreen, its leak check in sanitizer builds
// skips thread-local storage, as the render test program's does (see LeakCheckOptions.cpp).
ProcessRun Contrail(const testing_support::TempDir& temp, const std::string& arguments, bool offscreen) {
    const auto suppressions = temp.path() / "lsan.supp";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // command runs.
    std::ofstream(suppressions) << "leak:add_to_global_resize\n";
    const std::string leakOptions = offscreen ? "LSAN_OPTIONS=use_tls=0:suppressions='" + suppressions.string() + "' " : "";
    // Unsetting both display variables makes a desktop machine behave like one without a screen.
    // Joining stderr to stdout lets the tests search and print both together.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + leakOptions + CONTRAIL_BINARY + " --prefs '" +
                                (temp.path() / "prefs.sqlite").string() + "' " + arguments + " 2>&1";
    return testing_support::RunCommand(command);
}

TEST(RenderCommandLine, HeadlessScreenshotIsAPngOfTheRequestedSizeShowingTheScene) {
    testing_support::TempDir temp;
    // The space in the name shows that a quoted path survives the shell.
    const auto shot = temp.path() / "last frame.png";
    const ProcessRun run = Contrail(temp, "--headless --scene RenderDemo --seconds 0.5 --width 200 --height 100 --screenshot '" +
                                       shot.string() + "'",
                                   true);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    engine::RgbImage image;
    ASSERT_TRUE(engine::ImageFile::ReadPng(shot, image)) << run.output;
    EXPECT_EQ(image.width, 200);
    EXPECT_EQ(image.height, 100);
    // Sky above, sea below: the picture is not one colour.
    EXPECT_NE(image.GetPixel(100, 5), image.GetPixel(100, 95));
}

TEST(RenderCommandLine, WithoutADisplayAWindowedRunSaysSoAndGoesOnHeadless) {
    testing_support::TempDir temp;
    const ProcessRun run = Contrail(temp, "--scene Sample --seconds 0.2", false);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("no window could be opened; running headless"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("headless in"), std::string::npos) << run.output;
}

}  // namespace
