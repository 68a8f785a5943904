// A steady frame of a dogfight allocates nothing in the pilots' components.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/BattleCenter.h"
#include "game/flight/AIController.h"
#include "game/flight/AILook.h"
#include "game/flight/EnemySpawner.h"
#include "game/flight/FlightSystem.h"
#include "game/flight/PlayerController.h"
#include "game/mission/MissionInfo.h"
#include "tests/support/CountingAllocator.h"
#include "tests/game/flight/Aircraft.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using testing_support::countedAllocations;
using testing_support::countingAllocations;

using flight_tests::Aircraft;

// Runs a player, three bandits, two wingmen, a flak gun and a spawner for 120 uncounted frames,
// then counts allocations over 120 more. Both missions get a world of their own.
TEST(FlightAllocation, ASteadyFrameOfPilotsAllocatesNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "allocation is counted without the sanitizer";
#endif
    struct Case {
        const char* name;
        game::MissionInfo::Mission mission;  // a target course casts the aim ray each frame
    };
    const Case cases[] = {{"free roam", game::MissionInfo::Mission::FreeRoam},
                          {"target course, nothing ahead", game::MissionInfo::Mission::TrainingThree}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld world;
        auto* hub = GameObject::Create("Mission")->AddComponent<game::MissionInfo>();
        // Disabled, the hub serves as plain data: the test sets its fields and publishes it
        // through the static instance by hand.
        hub->SetEnabled(false);
        hub->mission = c.mission;
        hub->canShoot = true;
        game::MissionInfo::instance = hub;
        GameObject::Create("Battle")->AddComponent<game::BattleCenter>();
        Aircraft("Player", "Player", Vector3(0, 300, 0))->AddComponent<game::PlayerController>();
        for (int i = 0; i < 3; ++i) {
            GameObject* bandit = Aircraft("Bandit", "Enemy", Vector3(200.0f * static_cast<float>(i), 350, 400));
            auto* pilot = bandit->AddComponent<game::AIController>();
            pilot->TargetTag = {"Player", "Friend"};
            if (i > 0) pilot->TimeToLock = 1e6f;  // these two patrol throughout, walking the tags
        }
        for (int i = 0; i < 2; ++i) {
            GameObject::Create("Wingman")->SetTag("Friend");
        }
        GameObject::Create("Flak")->AddComponent<game::AILook>()->TargetTag = {"Player", "Enemy"};
        GameObject* hawk = GameObject::Create("Hawk");
        auto* spawner = GameObject::Create("Spawner")->AddComponent<game::EnemySpawner>();
        spawner->Objectman.emplace_back(hawk);
        spawner->enemyCount = 3;  // full: it only counts

        auto frame = [&](int i) {
            // The first finger moves between x = 100 and 106, so the input keeps changing; the
            // other two hold still. The index runs on into the counted half: frame 119 gives 100,
            // frame 120 gives 101.
            engine::ScriptedInput::SetTouches(
                {{1, {100 + static_cast<float>(i % 7), 300}}, {2, {900, 300}}, {3, {300, 25}}});
            world.Step(1);
        };
        for (int i = 0; i < 120; ++i) frame(i);  // warm up: lists and pools have grown
        // The counter is cleared before counting is switched on, and counting is switched off
        // before the checks, because the tag search and the test framework may allocate
        // themselves.
        countedAllocations = 0;
        countingAllocations = true;
        for (int i = 120; i < 240; ++i) frame(i);
        countingAllocations = false;
        EXPECT_EQ(countedAllocations, 0);
        // Three enemies left means that the bandits flew through the whole measurement and the
        // full spawner added none.
        EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy").size(), 3u);
        // The static pointer outlives this pass, while the world and its hub do not, so it is
        // cleared before the world goes.
        game::MissionInfo::instance = nullptr;
    }
}

}  // namespace
