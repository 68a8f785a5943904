// Loading each scene of the build list, and the memory a running level holds: one benchmark per scene,
// the time of LoadNow (read, parse, build, wake) and the process's resident size after ten seconds of
// play, headless with the null renderer.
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

const bool registered = [] {
    TestWorld world;  // reads the build list
    for (const std::string& scene : world.scenes().buildList().scenes()) {
        benchmark::RegisterBenchmark(("LoadLevel/" + scene).c_str(), LoadLevel, scene)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
