// The ads' share of a frame at 1280 x 720 with no renderer: a whole held frame with a rewarded video
// up (input, the video's clock, its overlay and the null renderer's present), an interstitial's, and
// the two banner strips drawn over a game frame. The target is under 0.2 ms of CPU a frame. Reports the
// allocations of a frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/app/EngineTypes.h"
#include "engine/app/Runtime.h"
#include "engine/core/Core.h"
#include "engine/render/Overlay.h"
#include "engine/render/Screen.h"
#include "engine/services/ads/AdScreen.h"
#include "engine/services/ads/AdSettings.h"
#include "tests/support/CountingAllocator.h"

using namespace engine;

namespace {

Runtime::Options Options() {
    Runtime::Options options;
    options.content = std::filesystem::path(__FILE__).parent_path().parent_path() / "content";
    return options;
}

void HeldFrame(benchmark::State& state, AdShow::Kind kind) {
    RegisterEngineTypes();
    Runtime runtime(Options());
    runtime.adSettings().videoSeconds = 1e6f;  // never ends while measured
    runtime.adSettings().interstitialSeconds = 1e6f;
    AdShow show;
    show.kind = kind;
    show.serial = 2;
    runtime.adScreen().Post(show);
    runtime.engine().Frame(1.0f / 60.0f);
    if (!runtime.engine().held()) state.SkipWithError("the ad did not go up");
    for (int i = 0; i < 60; ++i) runtime.engine().Frame(1.0f / 60.0f);  // fonts baked, lists grown
    int frames = 0;
    int allocations = 0;
    for (auto _ : state) {
        testing_support::countedAllocations = 0;
        testing_support::countingAllocations = true;
        runtime.engine().Frame(1.0f / 60.0f);
        testing_support::countingAllocations = false;
        allocations += testing_support::countedAllocations;
        ++frames;
        benchmark::DoNotOptimize(Overlay::List().vertices().data());
    }
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["vertices"] = static_cast<double>(Overlay::List().vertices().size());
    state.counters["commands"] = static_cast<double>(Overlay::List().commands().size());
}

void BM_RewardedVideoHeldFrame(benchmark::State& state) { HeldFrame(state, AdShow::Kind::RewardedVideo); }
void BM_InterstitialHeldFrame(benchmark::State& state) { HeldFrame(state, AdShow::Kind::Interstitial); }

void BM_BannersOverAGameFrame(benchmark::State& state) {
    RegisterEngineTypes();
    Runtime runtime(Options());
    AdScreen& screen = runtime.adScreen();
    screen.SetBanner(0, 1, false);
    screen.SetBanner(1, 7, false);
    for (int i = 0; i < 60; ++i) runtime.engine().Frame(1.0f / 60.0f);
    int frames = 0;
    int allocations = 0;
    for (auto _ : state) {
        Overlay::List().Clear();
        testing_support::countedAllocations = 0;
        testing_support::countingAllocations = true;
        screen.OnGUIEnd();
        testing_support::countingAllocations = false;
        allocations += testing_support::countedAllocations;
        ++frames;
        benchmark::DoNotOptimize(Overlay::List().vertices().data());
    }
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["vertices"] = static_cast<double>(Overlay::List().vertices().size());
}

}  // namespace

BENCHMARK(BM_RewardedVideoHeldFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InterstitialHeldFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BannersOverAGameFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
