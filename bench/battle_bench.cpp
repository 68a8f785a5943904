// A headless battle: the player, AI jets with guns and homing missiles, two gun emplacements and a
// wave spawner topping the enemies up, for 60 s of simulated time at 60 frames a second. Reports the
// mean and worst frame (logic and physics, one core; the worst also in the thread's own CPU time, which
// a loaded machine's waits leave out) and the allocations made per frame once the battle has settled.
// The argument is the number of AI jets.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "engine/core/Describe.h"
#include "engine/core/LogSink.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/ScriptedInput.h"
#include "game/combat/DamageManager.h"
#include "game/combat/GameManager.h"
#include "game/flight/FlightSystem.h"
#include "game/flight/WeaponController.h"
#include "tests/support/Battle.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::Battle;
using testing_support::TestWorld;

namespace {

// Keeps the player circling the battle on its autopilot, so the fight stays around it.
class Orbit : public Behaviour {
public:
    static void Describe(TypeInfo<Orbit>&) {}
    void Update() override {
        angle += Time::deltaTime() * 0.15f;
        flight->PositionTarget = Vector3(std::cos(angle) * 700.0f, 380.0f, std::sin(angle) * 700.0f);
    }
    game::FlightSystem* flight = nullptr;
    float angle = 0;
};

double ThreadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Takes the log's lines and keeps none.
class Forgetful final : public engine::LogSink {
public:
    void Write(engine::LogLevel, std::string_view) override {}
};

void Fight(benchmark::State& state, int jets) {
    {
        TestWorld world;
        engine::Debug::RemoveSink(&world.log());
        Battle battle({.enemies = jets, .gunEmplacements = 2, .spawner = true, .playerHP = 1000000});
        battle.flight->AutoPilot = true;
        battle.flight->FollowTarget = true;
        battle.player->AddComponent<Orbit>()->flight = battle.flight;
        ScriptedInput::SetTouches({{2, Vector2(1000, 300)}});  // a finger held on the fire half throughout

        using Clock = std::chrono::steady_clock;
        const int frames = 60 * 60;
        double total = 0;
        double worst = 0;
        double worstCpu = 0;  // the main thread's own time: a loaded machine's waits left out
        long allocations = 0;
        int counted = 0;
        int allocatingFrames = 0;  // settled frames that allocated at all
        int mostInAFrame = 0;
        for (int frame = 0; frame < frames; ++frame) {
            const bool settled = frame >= 1800;  // thirty seconds in: templates copied, pools warm
            testing_support::countedAllocations = 0;
            testing_support::countingAllocations = settled;
            const auto start = Clock::now();
            const double cpuStart = ThreadMilliseconds();
            if (frame % 600 == 599) battle.weapons->SwitchWeapon();  // guns, then missiles, every ten seconds
            world.Step();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            worstCpu = std::max(worstCpu, ThreadMilliseconds() - cpuStart);
            testing_support::countingAllocations = false;
            if (settled) {
                allocations += testing_support::countedAllocations;
                ++counted;
                if (testing_support::countedAllocations > 0) ++allocatingFrames;
                mostInAFrame = std::max(mostInAFrame, testing_support::countedAllocations);
            }
            total += ms;
            worst = std::max(worst, ms);
        }
        state.counters["mean_ms"] = total / frames;
        state.counters["worst_ms"] = worst;
        state.counters["worst_cpu_ms"] = worstCpu;
        state.counters["allocs_per_frame"] = counted ? static_cast<double>(allocations) / counted : 0.0;
        state.counters["allocating_frames"] = counted ? static_cast<double>(allocatingFrames) / counted : 0.0;
        state.counters["allocs_worst_frame"] = mostInAFrame;
        state.counters["shots_flying"] = static_cast<double>(GameObject::FindGameObjectsWithTag("Bullet").size());
        state.counters["player_hp_lost"] = static_cast<double>(1000000 - battle.playerDamage->HP);
        state.counters["kills"] = static_cast<double>(battle.manager->Killed);
        state.counters["enemies_left"] = static_cast<double>(GameObject::FindGameObjectsWithTag("Enemy").size());
    }
}

void Battle60s(benchmark::State& state) {
    for (auto _ : state) {
        // The tests' sink keeps every line in memory; a run of the game writes them out and forgets them.
        Forgetful forgetful;
        engine::Debug::AddSink(&forgetful);
        Fight(state, static_cast<int>(state.range(0)));
        engine::Debug::RemoveSink(&forgetful);
    }
}
BENCHMARK(Battle60s)->ArgName("jets")->Arg(30)->Arg(60)->Arg(120)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
