// The menu scene: loading it and drawing its first frame offscreen (EGL, llvmpipe) at 1280 x 720, and
// a menu frame with its tweens running (clouds, the jet, the play menu sliding in) on the null
// renderer, the CPU's share outside any GL driver. Reports the allocations of a steady frame.
#include <benchmark/benchmark.h>

#include "engine/core/Core.h"
#include "engine/render/RenderSystem.h"
#include "game/menu/Menu.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/TestWorld.h"

using testing_support::TestWorld;

namespace {

void BM_MenuLoadAndFirstFrame(benchmark::State& state) {
    TestWorld::Options options;
    options.render = engine::RenderBackendKind::Offscreen;
    TestWorld world(options);
    for (auto _ : state) {
        if (!world.LoadScene("DemoScene")) state.SkipWithError(world.scenes().lastError().c_str());
        world.Step();
    }
    state.counters["draw_calls"] = static_cast<double>(world.render().lastFrame().drawCalls);
}
BENCHMARK(BM_MenuLoadAndFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_MenuFrameWithTweens(benchmark::State& state) {
    TestWorld world;
    if (!world.LoadScene("DemoScene")) state.SkipWithError(world.scenes().lastError().c_str());
    world.StepSeconds(3.0);  // the main menu has entered
    auto* menu = engine::Object::FindObjectOfType<game::Menu>();
    int frames = 0;
    int allocations = 0;
    for (auto _ : state) {
        if (frames % 600 == 0) {
            state.PauseTiming();
            menu->PlayButton();  // and back again, so position tweens are always moving
            menu->MissionSelect_Back();
            world.Step(2);
            state.ResumeTiming();
        }
        testing_support::countedAllocations = 0;
        testing_support::countingAllocations = true;
        world.Step();
        testing_support::countingAllocations = false;
        allocations += testing_support::countedAllocations;
        ++frames;
    }
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / frames;
}
BENCHMARK(BM_MenuFrameWithTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
