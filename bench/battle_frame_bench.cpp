// A battle frame drawn offscreen at 1280 x 720 on this machine's GL (llvmpipe without a GPU): the
// "ModernCity" level with the bot at the controls, five seconds into the fight (trails, smoke, the
// HUD), then paused, so that every iteration steps the game and draws the same picture, waited for
// with glFinish. The argument is the multisampling
// asked for (-1: the game's default for this GL). Reports the whole frame, the renderer's main-thread
// part, the CPU time of all the process's threads (llvmpipe rasterizes on its own; on a shared
// machine this moves less than the wall time), its draw calls and triangles, and writes the last
// picture to look at.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "engine/assets/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "game/bot/BotRun.h"
#include "tests/support/TestWorld.h"

using testing_support::TestWorld;

namespace {

double ProcessCpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) * 1e-3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void BattleFrameOffscreen(benchmark::State& state) {
    TestWorld::Options options;
    options.render = engine::RenderBackendKind::Offscreen;
    options.seed = 3;
    options.samples = static_cast<int>(state.range(0));
    if (options.samples < 0) options.samples = engine::RenderSystem::Options{}.samples;
    TestWorld world(options);
    if (!world.render().hasPicture()) {
        state.SkipWithError("no offscreen GL");
        return;
    }
    if (!world.scenes().buildList().IndexOf("ModernCity") || !world.LoadScene("ModernCity")) {
        state.SkipWithError("no ModernCity level");
        return;
    }
    game::BotRun::Reset();
    game::BotRun::Attach(3);
    world.StepSeconds(5.0);
    engine::Time::SetTimeScale(0);
    world.render().Finish();
    double cpu = 0;
    int frames = 0;
    const double processStart = ProcessCpuMilliseconds();
    for (auto _ : state) {
        world.Step();
        world.render().Finish();
        cpu += world.render().lastFrame().cpuMilliseconds;
        ++frames;
    }
    engine::Time::SetTimeScale(1);
    state.counters["process_cpu_ms"] = (ProcessCpuMilliseconds() - processStart) / frames;
    const engine::FrameStats& last = world.render().lastFrame();
    state.counters["renderer_cpu_ms"] = cpu / frames;
    state.counters["draw_calls"] = last.drawCalls;
    state.counters["triangles"] = last.triangles;
    state.counters["samples"] = world.render().samples();
    world.render().WritePng(std::filesystem::temp_directory_path() /
                            ("contrail_battle_frame_" + std::to_string(state.range(0)) + ".png"));
}
BENCHMARK(BattleFrameOffscreen)->Arg(-1)->Arg(0)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
