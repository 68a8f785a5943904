// Loading each scene of the build list, and the memory a running level holds: per scene, the time of
// LoadNow (read, parse, build, wake) headless with the null renderer, and again drawn offscreen through
// EGL with its first frame (meshes built and uploaded), with the process's resident size after ten
// seconds of play. Drawn benchmarks run one scene per process (see the filter) for a clean resident size.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/SceneManager.h"
#include "tests/support/TestWorld.h"

using testing_support::TestWorld;

namespace {

double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;  // kB
    }
    return 0;
}

void LoadLevel(benchmark::State& state, std::string scene) {
    TestWorld world;
    for (auto _ : state) {
        if (!world.LoadScene(scene)) state.SkipWithError(world.scenes().lastError().c_str());
    }
    world.StepSeconds(10.0);
    state.counters["resident_MB"] = ResidentMegabytes();
}

// Loaded and drawn: a fresh world per iteration, so every mesh and texture is built and uploaded again.
void LoadLevelDrawn(benchmark::State& state, std::string scene) {
    TestWorld::Options options;
    options.render = engine::RenderBackendKind::Offscreen;
    for (auto _ : state) {
        state.PauseTiming();
        {
            TestWorld world(options);
            state.ResumeTiming();
            if (!world.LoadScene(scene)) state.SkipWithError(world.scenes().lastError().c_str());
            world.Step();
            state.PauseTiming();
            world.StepSeconds(10.0);
            state.counters["resident_MB"] = ResidentMegabytes();
        }
        state.ResumeTiming();
    }
}

const bool registered = [] {
    TestWorld world;  // reads the build list
    for (const std::string& scene : world.scenes().buildList().scenes()) {
        benchmark::RegisterBenchmark(("LoadLevel/" + scene).c_str(), LoadLevel, scene)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark(("LoadLevelDrawn/" + scene).c_str(), LoadLevelDrawn, scene)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
