/*
 * Turns a command line into one run of the game and an exit code. The options are parsed and
 * checked first, then the log, the type registrations and the random seed are set up, and only
 * then is a Runtime built and the first scene loaded into it. A window runner, a bot loop or a
 * plain headless runner then steps the engine. Bad options end the run before the log is touched,
 * and the bot's system joins the engine before the first scene loads.
 */
#include "engine/app/AppMain.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "engine/app/DataFolders.h"
#include "engine/app/EngineTypes.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/app/OptionChecks.h"
#include "engine/app/Runtime.h"
#include "engine/app/Version.h"
#include "engine/app/WindowRunner.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/LoadError.h"
#include "engine/core/Random.h"
#include "engine/core/StreamLogSink.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/device/UserFolders.h"

namespace engine {
namespace {

// For --bot: hands every newly loaded scene to the game's bot, which flies the levels.
class BotAttacher final : public EngineSystem {
public:
    BotAttacher(std::uint32_t seed, bool windowed) : seed_(seed), windowed_(windowed) {}
    // The hook is called without a check: AppMain adds this system only after it has found both
    // attach and summary set.
    void OnSceneLoaded() override { CurrentBotHooks().attach(seed_, windowed_); }

private:
    std::uint32_t seed_;
    bool windowed_;
};

}  // namespace

int AppMain(int argc, char** argv, void (*registerGameTypes)()) {
    CLI::App cli{"Contrail: arcade air combat"};
    bool headless = false;
    std::string scene;
    double seconds = 10.0;
    // Optional, so that --seed 0 counts as a seed and only a missing option draws a random one.
    std::optional<std::uint32_t> seed;
    const DataFolders defaults = DataFolders::Default();
    std::string content = defaults.content.string();
    std::string generated = defaults.generated.string();
    std::string prefsFile;  // default below: finding it makes the user data folder
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    std::string screenshot;
    bool frameTimes = false;
    int samples = -1;  // the render system's default: by the GL
    bool noVsync = false;
    bool bot = false;
    bool verbose = false;
    cli.add_flag("--headless", headless, "Run without a window, stepping frames at 1/60 s");
    cli.add_option("--scene", scene, "Scene of the build list to open (default: build index 0)");
    cli.add_option("--seconds", seconds, "Seconds of play to run headless")->check(OptionChecks::Seconds());
    cli.add_option("--seed", seed, "Seed of the engine's random numbers");
    // The check runs on a folder given on the command line, not on the default, so ContentFolder
    // below tests whichever one is used.
    cli.add_option("--content", content, "Content folder")->check(CLI::ExistingDirectory);
    cli.add_option("--generated", generated, "Generated content folder, behind the content folder")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--prefs", prefsFile, "Stored preferences file");
    cli.add_option("--width", width, "Window or picture width in pixels")->check(CLI::Range(1, 16384));
    cli.add_option("--height", height, "Window or picture height in pixels")->check(CLI::Range(1, 16384));
    cli.add_flag("--fullscreen", fullscreen, "Fill the display");
    cli.add_option("--screenshot", screenshot, "Write a PNG of the run's last frame (offscreen when headless)");
    cli.add_option("--msaa", samples,
                   "Multisampling: samples per pixel, 0 off (default 4 on a GPU, off on a software GL)")
        ->check(CLI::Range(0, 16));
    cli.add_flag("--no-vsync", noVsync, "Draw frames as fast as they come: no vsync, no pacing (to time frames)");
    cli.add_flag("--frame-times", frameTimes, "Log the frame time, renderer time and draw calls each second");
    cli.add_flag("--bot", bot,
                 "A bot plays: from the menu it picks and flies the next level, again and again; from a --scene "
                 "level, headless, the run ends back at the menu");
    cli.add_flag("--verbose", verbose, "Show every log line in the terminal, not only warnings and errors");
    cli.set_version_flag("--version", VersionText(), "Print the version and exit");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // The library throws for --help and --version too, with exit code 0; cli.exit prints their
        // text. Real errors keep the library's own nonzero code.
        if (e.get_exit_code() == 0) return cli.exit(e);  // --help, --version
        std::fprintf(stderr, "contrail: %s (contrail --help lists the options)\n", e.what());
        return e.get_exit_code();
    }
    // Folders and files the run needs, checked before anything starts, each failure one line.
    for (const std::string& problem :
         {OptionChecks::ContentFolder(content),
          generated.empty() ? std::string{} : OptionChecks::GeneratedFolder(generated),
          screenshot.empty() ? std::string{} : OptionChecks::WritableFile("--screenshot", screenshot)}) {
        // An empty string means the check passed. The list is built before the loop starts, so all
        // three checks have run by now, though only the first problem is reported.
        if (problem.empty()) continue;
        std::fprintf(stderr, "contrail: %s\n", problem.c_str());
        return 2;
    }
    // Asked only now, so that a run ended by --help or a failed check makes no user data folder
    // for it.
    if (cli.count("--prefs") == 0) prefsFile = PreferenceStore::DefaultPath().string();

    // The whole log goes to this run's file (the previous run's kept beside it); the terminal shows
    // what needs a reader.
    const std::filesystem::path logFile = UserFolders::State() / "contrail.log";
    // Takes the error instead of throwing: on a first run there is no log to move. The move has to
    // come before the sink opens the same path.
    std::error_code noPreviousLog;
    std::filesystem::rename(logFile, logFile.string() + ".1", noPreviousLog);
    StreamLogSink fileSink(logFile.string());
    StreamLogSink stderrSink = StreamLogSink::Stderr(verbose ? LogLevel::Info : LogLevel::Warning);
    Debug::AddSink(&stderrSink);
    if (fileSink.IsOpen()) Debug::AddSink(&fileSink);
    // Takes both sinks out of the log on every return below. It is declared after the sinks and
    // before the runtime, so at exit the runtime goes first and can still log, then the guard,
    // then the sinks.
    struct SinkGuard {
        LogSink* sinks[2];
        ~SinkGuard() {
            for (LogSink* sink : sinks) Debug::RemoveSink(sink);
        }
    } sinkGuard{{&stderrSink, &fileSink}};
    if (!fileSink.IsOpen())
        Debug::LogWarning("Log: cannot write ", logFile.string(), "; the log goes to the terminal only");

    RegisterEngineTypes();
    if (registerGameTypes) registerGameTypes();
    const std::uint32_t runSeed = seed ? *seed : std::random_device{}();
    Random::InitState(runSeed);
    const BotHooks botHooks = CurrentBotHooks();
    if (bot && (!botHooks.attach || !botHooks.summary)) {
        std::fprintf(stderr, "contrail: --bot: this game offers no bot\n");
        return 2;
    }

    std::optional<BotAttacher> botAttacher;  // outlives the runtime, whose engine calls it
    std::optional<Runtime> runtime;
    auto start = [&](RenderBackendKind backend) {
        Runtime::Options options{content, prefsFile};
        options.generatedContent = generated;
        options.renderBackend = backend;
        // Sound for a player at a window; headless runs (tests, bots, the server) stay quiet.
        options.audio = backend == RenderBackendKind::Window ? AudioSystem::Output::Device : AudioSystem::Output::Null;
        // A player at a window uses its devices; headless runs, and the bot's in a window, are
        // driven by a script or nothing.
        const bool live = backend == RenderBackendKind::Window && !bot;
        options.input = live ? InputSystem::Source::Live : InputSystem::Source::Scripted;
        options.desktopShareSheet = backend == RenderBackendKind::Window;
        options.width = width;
        options.height = height;
        options.fullscreen = fullscreen;
        options.frameTimes = frameTimes;
        options.samples = samples;
        options.vsync = !noVsync;
        // The old runtime is gone before the new one is built, so two never exist at once; this
        // matters when the window fails and start runs again.
        runtime.reset();
        runtime.emplace(options);
    };
    const RenderBackendKind headlessBackend =
        screenshot.empty() ? RenderBackendKind::Null : RenderBackendKind::Offscreen;
    try {
        start(headless ? headlessBackend : RenderBackendKind::Window);
        // The runtime can come back with another backend when no window opens. Setting headless
        // here sends the rest of the run, the bot's windowed flag included, down the headless
        // path.
        if (!headless && runtime->render().backend() != RenderBackendKind::Window) {
            std::fprintf(stderr, "contrail: no window could be opened; running headless\n");
            headless = true;
            start(headlessBackend);
        }
    } catch (const LoadError& e) {
        std::fprintf(stderr, "contrail: %s\n", e.what());
        return 2;
    }
    if (!screenshot.empty()) runtime->render().SetScreenshotOnExit(screenshot);
    if (bot) runtime->engine().AddSystem(&botAttacher.emplace(runSeed, !headless));
    SceneManager& scenes = runtime->scenes();
    // A scene given by name wins, then the first of the build list; with neither, first is empty
    // and the run stops below.
    const std::string first =
        scene.empty() && !scenes.buildList().scenes().empty() ? scenes.buildList().scenes().front() : scene;
    if (first.empty()) {
        std::fprintf(stderr, "contrail: the build list is empty: nothing to open\n");
        return 2;
    }
    if (!scenes.LoadNow(first)) return 2;  // the scene manager logged why

    if (!headless) {
        WindowRunner runner(runtime->engine());
        // The default of 10 seconds is for headless runs; a window gets -1 unless --seconds was
        // given.
        const std::int64_t frames = runner.Run(cli.count("--seconds") > 0 ? seconds : -1.0);
        std::fprintf(stderr, "contrail: '%s' ran %lld frames in a window\n",
                     SceneManager::GetActiveScene().name.c_str(), static_cast<long long>(frames));
        if (bot) std::printf("%s\n", botHooks.summary(static_cast<double>(Time::unscaledTime())).c_str());
    } else if (bot) {
        // Until the seconds are up; a run begun in a level also ends when it hands back to the menu at
        // build position 0, while one begun at the menu plays on from there.
        HeadlessRunner runner(runtime->engine());
        // Rounds rather than truncates: 1/60 as a float is slightly too large, so 10 seconds
        // divides to about 599.99997, and truncating would lose a frame where rounding gives 600.
        const auto frames = static_cast<std::int64_t>(std::llround(seconds / static_cast<double>(runner.frameDelta())));
        const bool fromMenu = SceneManager::GetActiveScene().buildIndex == 0;
        bool inLevel = !fromMenu;
        std::int64_t run = 0;
        while (run < frames && !runtime->engine().quitRequested()) {
            runner.Step();
            ++run;
            const bool atMenu = SceneManager::GetActiveScene().buildIndex == 0;
            // The step that reached the menu is already counted in run. With a start at the menu
            // this never fires, and only the seconds or a quit end the loop.
            if (atMenu && inLevel && !fromMenu) break;
            inLevel = inLevel || !atMenu;
        }
        // Worked out from the steps taken, as the loop may stop early: 300 frames at 1/60 s report
        // 5 seconds.
        const double played = static_cast<double>(run) * static_cast<double>(runner.frameDelta());
        std::printf("%s\n", botHooks.summary(played).c_str());
        // Piped output is held in a buffer; this gets the summary out before the runtime is taken
        // down.
        std::fflush(stdout);
    } else {
        HeadlessRunner runner(runtime->engine());
        const auto wallStart = std::chrono::steady_clock::now();
        const std::int64_t frames = runner.RunFor(seconds);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        std::fprintf(stderr, "contrail: '%s' ran %lld frames (%.2f s of play) headless in %.2f s\n",
                     SceneManager::GetActiveScene().name.c_str(), static_cast<long long>(frames),
                     static_cast<double>(frames) * static_cast<double>(runner.frameDelta()), wall);
    }
    // A headless run ends after its last frame; the offscreen picture of it is still there.
    if (runtime->render().screenshotPending() && !runtime->render().WriteScreenshotIfPending()) {
        // Returns 1 rather than 2: the run itself went through and only its picture is missing.
        std::fprintf(stderr, "contrail: couldn't write the screenshot '%s'\n", screenshot.c_str());
        return 1;
    }
    return 0;
}

}  // namespace engine
