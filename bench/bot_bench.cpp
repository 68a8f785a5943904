// The bot flying 60 s of play headless at 60 frames a second, as `contrail --headless --bot` runs:
// the "ModernCity" level when the build list has it (the whole run must take under 10 s of wall
// time), and the battle built in code: a dogfight with AI jets, gun emplacements and a spawner, and
// a quiet patrol. bot_allocs_per_frame counts what the bot's own frame allocates once settled: the
// engine's ray queries collect their hits in a fresh vector, about one a frame for the ground ray.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/assets/SceneManager.h"
#include "engine/core/Describe.h"
#include "game/bot/BotPilot.h"
#include "game/bot/BotRun.h"
#include "game/combat/GameManager.h"
#include "game/mission/MissionInfo.h"
#include "tests/support/Battle.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::Battle;
using testing_support::TestWorld;

namespace {

constexpr int kFrames = 60 * 60;

// Around the bot's own frame: the components of one object are called in the order they were added.
long botAllocations = 0;
int countedBefore = 0;
class CountFrom : public Behaviour {
public:
    static void Describe(TypeInfo<CountFrom>&) {}
    void Update() override { countedBefore = testing_support::countedAllocations; }
};
class CountTo : public Behaviour {
public:
    static void Describe(TypeInfo<CountTo>&) {}
    void Update() override { botAllocations += testing_support::countedAllocations - countedBefore; }
};


void BotModernCity60s(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        TestWorld world;
        if (!world.scenes().buildList().IndexOf("ModernCity")) {
            state.SkipWithError("ModernCity is not in content/build.json yet");
            return;
        }
        state.ResumeTiming();
        // Timed as a run is: the level's load, the bot's attach and the minute of play.
        world.LoadScene("ModernCity");
        game::BotRun::Reset();
        game::BotRun::Attach(1);
        for (int frame = 0; frame < kFrames && SceneManager::GetActiveScene().buildIndex != 0; ++frame) world.Step();
        state.counters["kills"] = game::BotRun::kills();
    }
}
BENCHMARK(BotModernCity60s)->Iterations(3)->Unit(benchmark::kSecond);

// Frame times of the whole game with the bot at the controls; allocations counted from ten seconds in.
void BotBattle60s(benchmark::State& state) {
    const int jets = static_cast<int>(state.range(0));
    for (auto _ : state) {
        TestWorld world;
        Battle battle(
            {.enemies = jets, .gunEmplacements = jets > 0 ? 2 : 0, .spawner = jets > 0, .areaHalfSize = 1500.0f});
        battle.AddFuelPickups();
        battle.player->AddComponent<CountFrom>();
        battle.player->AddComponent<game::BotPilot>();
        battle.player->AddComponent<CountTo>();
        botAllocations = 0;
        using Clock = std::chrono::steady_clock;
        double total = 0;
        long allocations = 0;
        int counted = 0;
        int frames = 0;
        for (; frames < kFrames && Ref<GameObject>(battle.player); ++frames) {
            const bool settled = frames >= 600;
            testing_support::countedAllocations = 0;
            testing_support::countingAllocations = settled;
            const auto start = Clock::now();
            world.Step();
            total += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            testing_support::countingAllocations = false;
            if (settled) {
                allocations += testing_support::countedAllocations;
                ++counted;
            }
        }
        state.counters["mean_ms"] = total / frames;
        state.counters["allocs_per_frame"] = counted ? static_cast<double>(allocations) / counted : 0.0;
        state.counters["bot_allocs_per_frame"] = counted ? static_cast<double>(botAllocations) / counted : 0.0;
        state.counters["seconds_flown"] = frames / 60.0;
        state.counters["kills"] = battle.manager->Killed;
    }
}
BENCHMARK(BotBattle60s)->ArgName("jets")->Arg(0)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
