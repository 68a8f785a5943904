#include "engine/app/AppMain.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/app/EngineTypes.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/app/Runtime.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Debug.h"
#include "engine/core/LoadError.h"
#include "engine/core/Random.h"
#include "engine/core/StreamLogSink.h"
#include "engine/prefs/PreferenceStore.h"

#ifndef CONTRAIL_CONTENT_DIR
#define CONTRAIL_CONTENT_DIR "content"
#endif

namespace engine {
namespace {

std::filesystem::path DefaultContent() {
    if (const char* env = std::getenv("CONTRAIL_CONTENT"); env && *env) return env;
    return CONTRAIL_CONTENT_DIR;
}

}  // namespace

int AppMain(int argc, char** argv, void (*registerGameTypes)()) {
    CLI::App cli{"Contrail: arcade air combat"};
    bool headless = false;
    std::string scene;
    double seconds = 10.0;
    std::optional<std::uint32_t> seed;
    std::string content = DefaultContent().string();
    std::string prefsFile = PreferenceStore::DefaultPath().string();
    cli.add_flag("--headless", headless, "Run without a window, stepping frames at 1/60 s");
    cli.add_option("--scene", scene, "Scene of the build list to open (default: build index 0)");
    cli.add_option("--seconds", seconds, "Seconds of play to run headless")->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", seed, "Seed of the engine's random numbers");
    cli.add_option("--content", content, "Content folder")->check(CLI::ExistingDirectory);
    cli.add_option("--prefs", prefsFile, "Stored preferences file");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }

    StreamLogSink stderrSink = StreamLogSink::Stderr();
    Debug::AddSink(&stderrSink);
    struct SinkGuard {
        LogSink* sink;
        ~SinkGuard() { Debug::RemoveSink(sink); }
    } sinkGuard{&stderrSink};

    if (!headless) {
        std::fprintf(stderr, "contrail: this build has no window yet; running headless\n");
        headless = true;
    }

    RegisterEngineTypes();
    if (registerGameTypes) registerGameTypes();
    Random::InitState(seed ? *seed : std::random_device{}());

    std::optional<Runtime> runtime;
    try {
        runtime.emplace(Runtime::Options{content, prefsFile});
    } catch (const LoadError& e) {
        std::fprintf(stderr, "contrail: %s\n", e.what());
        return 2;
    }
    SceneManager& scenes = runtime->scenes();
    const std::string first =
        scene.empty() && !scenes.buildList().scenes().empty() ? scenes.buildList().scenes().front() : scene;
    if (first.empty()) {
        std::fprintf(stderr, "contrail: the build list is empty: nothing to open\n");
        return 2;
    }
    if (!scenes.LoadNow(first)) return 2;  // the scene manager logged why

    HeadlessRunner runner(runtime->engine());
    const auto wallStart = std::chrono::steady_clock::now();
    const std::int64_t frames = runner.RunFor(seconds);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::fprintf(stderr, "contrail: '%s' ran %lld frames (%.2f s of play) headless in %.2f s\n",
                 SceneManager::GetActiveScene().name.c_str(), static_cast<long long>(frames),
                 static_cast<double>(frames) * static_cast<double>(runner.frameDelta()), wall);
    return 0;
}

}  // namespace engine
