/*
 * Exercises the services that reach outside the game: opening addresses, starting programs,
 * rumble, quitting, screen sleep and the user's folders. Most tests create a TestWorld, whose
 * device records launches instead of performing them, and compare that record with the log. The
 * process tests start a real program, and the folder tests create real directories beneath a
 * temporary one. Environment variables are set through ScopedEnv before the code that reads them
 * runs.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/device/AddressOpener.h"
#include "engine/services/device/Application.h"
#include "engine/services/device/DetachedProcess.h"
#include "engine/services/device/DeviceServices.h"
#include "engine/services/device/Handheld.h"
#include "engine/services/device/UserFolders.h"
#include "tests/engine/services/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWorld.h"

using services_tests::ScopedEnv;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

using Command = std::vector<std::string>;

struct Refused {
    const char* what;
    std::string url;
    // Part of the expected log message, so that an address refused for a different reason fails
    // the test.
    const char* reason;
};

class RefusedAddresses : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedAddresses, AreNotOpenedAndSayWhyInOneLine) {
    const Refused& c = GetParam();
    TestWorld w;
    EXPECT_FALSE(engine::Application::OpenURL(c.url));
    EXPECT_TRUE(w.device().launches().empty());
    // Asserted rather than expected: it guarantees a line for the Lines().back() below to print.
    ASSERT_EQ(w.log().Count("Application.OpenURL: refused"), 1);
    EXPECT_TRUE(w.log().Contains(c.reason)) << w.log().Lines().back();
}

INSTANTIATE_TEST_SUITE_P(
    Urls, RefusedAddresses,
    ::testing::Values(Refused{"file", "file:///etc/passwd", "only http and https"},
                      Refused{"javascript", "javascript:alert(1)", "only http and https"},
                      Refused{"option", "-x", "only http and https"},
                      Refused{"longOption", "--help", "only http and https"}, Refused{"empty", "", "is empty"},
                      Refused{"mailto", "mailto:someone@example.com", "only http and https"},
                      Refused{"ftp", "ftp://example.com/file", "only http and https"},
                      Refused{"data", "data:text/html,<b>hi</b>", "only http and https"},
                      Refused{"schemeOnly", "https://", "no host"}, Refused{"noHost", "http:///etc/passwd", "no host"},
                      Refused{"oneSlash", "http:/example.com", "only http and https"},
                      Refused{"httpLookalike", "httpx://example.com", "only http and https"},
                      Refused{"leadingSpace", " https://example.com", "spaces or control"},
                      Refused{"space", "https://example.com/a b", "spaces or control"},
                      Refused{"newline", "https://example.com/\n--x", "spaces or control"},
                      Refused{"nul", std::string("https://example.com/\0x", 22), "spaces or control"},
                      Refused{"tooLong", "https://example.com/" + std::string(3000, 'a'), "longer than"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(OpenURL, AnHttpOrHttpsAddressIsHandedToXdgOpenAsItsOneArgument) {
    TestWorld w;
    // Checked before opening anything, so that no real browser is started by the test.
    ASSERT_TRUE(w.device().recording());
    // The addresses include shell characters and an upper-case scheme; both must arrive unchanged,
    // as a single argument.
    const std::vector<std::string> urls = {"https://play.example.com/store/apps/details?id=com.contrail&hl=en",
                                           "http://localhost:8080/$(reboot);`id`|x", "HTTPS://EXAMPLE.COM"};
    for (const auto& url : urls) EXPECT_TRUE(engine::Application::OpenURL(url)) << url;
    ASSERT_EQ(w.device().launches().size(), urls.size());
    for (std::size_t i = 0; i < urls.size(); ++i) EXPECT_EQ(w.device().launches()[i], (Command{"xdg-open", urls[i]}));
    EXPECT_FALSE(w.log().Contains("OpenURL"));
}

TEST(OpenURL, WithNoRunNothingIsOpened) {
    // With no TestWorld there is no ready-made log, so the test adds its own sink and removes it
    // before the buffer goes out of scope.
    engine::BufferLogSink log;
    engine::Debug::AddSink(&log);
    EXPECT_FALSE(engine::Application::OpenURL("https://example.com"));
    engine::Debug::RemoveSink(&log);
    EXPECT_EQ(log.Count("Application.OpenURL: no run to open addresses for; refused"), 1);
}

// The launcher runs a program with its arguments as given: no shell ever reads them.
TEST(DetachedProcess, PassesArgumentsVerbatimWithoutAShell) {
    TempDir temp;
    // One valid file name that a shell would split at the semicolon, running a second touch that
    // leaves a file called "injected".
    const auto odd = temp.path() / "a b;touch injected|$(echo x)";
    std::string why;
    ASSERT_TRUE(engine::DetachedProcess::Start({"touch", odd.string()}, why)) << why;
    // Start() does not wait for the program to finish, so this polls for the file for up to 500 *
    // 10 ms, or 5 seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(odd); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(std::filesystem::exists(odd));
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "injected"));
    // A relative name would be created in the working directory, so that is checked as well as the
    // temporary folder.
    EXPECT_FALSE(std::filesystem::exists("injected"));
}

TEST(DetachedProcess, AProgramThatIsNotThereIsAFailureWithAReason) {
    std::string why;
    // A missing program has to be reported by Start() itself, although the program would run
    // detached. An empty command is refused too.
    EXPECT_FALSE(engine::DetachedProcess::Start({"contrail-no-such-program"}, why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(engine::DetachedProcess::Start({}, why));
}

TEST(Vibrate, RumblesThroughTheHandlerOrSaysThereIsNoGamepad) {
    TestWorld w;
    engine::Handheld::Vibrate();
    EXPECT_EQ(w.log().Count("Handheld.Vibrate: no gamepad to rumble"), 1);

    int rumbles = 0;
    bool connected = true;
    // The handler's result says whether something rumbled. It captures by reference, so changing
    // connected later changes its answer.
    engine::Handheld::SetRumbleHandler([&] {
        ++rumbles;
        return connected;
    });
    engine::Handheld::Vibrate();
    EXPECT_EQ(rumbles, 1);
    // Still 1, the line from the call made before there was a handler: a successful rumble logs
    // nothing.
    EXPECT_EQ(w.log().Count("Handheld.Vibrate"), 1);
    connected = false;  // the gamepad was unplugged
    engine::Handheld::Vibrate();
    EXPECT_EQ(rumbles, 2);
    EXPECT_EQ(w.log().Count("Handheld.Vibrate"), 2);
    // Counts the calls to Vibrate(), with or without a rumble: one with no handler, one that
    // worked, one unplugged.
    EXPECT_EQ(w.device().vibrations(), 3);
}

TEST(Quit, EndsTheRunAfterTheFrame) {
    TestWorld w;
    EXPECT_FALSE(w.engine().quitRequested());
    engine::Application::Quit();
    // Quit() raises a request and returns; the rest of the current frame can still run.
    EXPECT_TRUE(w.engine().quitRequested());
}

TEST(ScreenSleep, IsRecordedWithoutVideoAndAppliedToSdlOnceItsVideoIsUp) {
    // SDL reads this when video starts, so it must be set before SDL_InitSubSystem; the dummy
    // driver needs no display.
    ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    TestWorld w;
    engine::Application::SetKeepScreenAwake(true);
    EXPECT_TRUE(w.device().keepScreenAwake());
    // The wish and its effect are kept apart: the wish is stored at once, but there is no SDL
    // video yet to apply it to, and a frame without video leaves it waiting.
    EXPECT_FALSE(w.device().screenSaverApplied());
    w.Step();
    EXPECT_FALSE(w.device().screenSaverApplied());

    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // Turns the screen saver on first, so that finding it off below must be the work of Step() and
    // not SDL's starting state.
    SDL_EnableScreenSaver();
    w.Step();
    EXPECT_TRUE(w.device().screenSaverApplied());
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_FALSE);
    // Once video is up the change takes effect inside the call, with no frame needed.
    engine::Application::SetKeepScreenAwake(false);
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_TRUE);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(Folders, AreMadeOnDemandUnderTheXdgFolders) {
    TempDir temp;
    ScopedEnv data("XDG_DATA_HOME", (temp.path() / "data").string());
    ScopedEnv cache("XDG_CACHE_HOME", (temp.path() / "cache" / "deep").string());
    ScopedEnv state("XDG_STATE_HOME", (temp.path() / "state").string());
    // Pointing the variables somewhere creates nothing; a folder appears when it is first asked
    // for.
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "data"));
    EXPECT_EQ(engine::UserFolders::State(), temp.path() / "state" / "contrail");
    EXPECT_TRUE(std::filesystem::is_directory(temp.path() / "state" / "contrail"));
    EXPECT_EQ(engine::Application::persistentDataPath(), temp.path() / "data" / "contrail");
    // Neither "cache" nor "deep" exists yet, so missing parent folders have to be made as well.
    EXPECT_EQ(engine::Application::temporaryCachePath(), temp.path() / "cache" / "deep" / "contrail");
    EXPECT_TRUE(std::filesystem::is_directory(temp.path() / "data" / "contrail"));
    EXPECT_TRUE(std::filesystem::is_directory(temp.path() / "cache" / "deep" / "contrail"));
}

TEST(Folders, RelativeOrEmptyXdgFoldersAreIgnoredForTheHomeFolder) {
    TempDir temp;
    // HOME points into the temporary folder, so the fallback paths do not touch the real home.
    ScopedEnv home("HOME", temp.path().string());
    ScopedEnv data("XDG_DATA_HOME", "relative/data");
    ScopedEnv cache("XDG_CACHE_HOME", "");
    ScopedEnv state("XDG_STATE_HOME", "relative/state");
    EXPECT_EQ(engine::UserFolders::Data(), temp.path() / ".local" / "share" / "contrail");
    EXPECT_EQ(engine::UserFolders::State(), temp.path() / ".local" / "state" / "contrail");
    EXPECT_EQ(engine::UserFolders::Cache(), temp.path() / ".cache" / "contrail");
    EXPECT_TRUE(std::filesystem::is_directory(temp.path() / ".cache" / "contrail"));
    // A relative value that was used after all would have left a folder in the working directory.
    EXPECT_FALSE(std::filesystem::exists("relative"));
}

TEST(Folders, AFolderThatCannotBeMadeIsOneLogLine) {
    TempDir temp;
    const auto file = temp.Write("occupied", "a file where a folder should go");
    ScopedEnv data("XDG_DATA_HOME", file.string());
    TestWorld w;
    // The path comes back even though the folder could not be made, so a caller learns of the
    // failure from the log and not from the result.
    EXPECT_EQ(engine::UserFolders::Data(), file / "contrail");
    EXPECT_EQ(w.log().Count("Folders: cannot make"), 1);
    // The one line must also be at error level, with nothing else logged that high.
    EXPECT_EQ(w.log().LinesAtLeast(engine::LogLevel::Error).size(), 1u);
    EXPECT_TRUE(w.log().Contains((file / "contrail").string()));
}

}  // namespace
