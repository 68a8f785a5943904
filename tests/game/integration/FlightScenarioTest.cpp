// Whole flights in a battle built in code: every part of the flight, weapons, damage and mission
// working together through the engine's real frame loop, physics and input.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/ScriptedInput.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/combat/DamageManager.h"
#include "game/combat/GameManager.h"
#include "game/flight/AIController.h"
#include "game/flight/FlightSystem.h"
#include "game/flight/PlayerController.h"
#include "game/flight/WeaponController.h"
#include "game/flight/WeaponLauncher.h"
#include "game/mission/MissionInfo.h"
#include "tests/support/Battle.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::Battle;
using testing_support::TestWorld;

namespace {

// Yaw in degrees, worked out from the forward vector: facing +z gives 0 and facing +x gives 90, so
// a right turn raises it. It wraps at 180, so subtracting two readings only gives the turn if the
// jet has not crossed that line in between.
float Heading(const Transform& t) {
    const Vector3 f = t.forward();
    return std::atan2(f.x, f.z) * 57.29578f;
}

TEST(FlightScenario, TheJetCruisesAtTwiceItsSpeedAndADragOnTheLeftTurnsIt) {
    TestWorld world;
    Battle battle({});
    world.StepSeconds(6.0);  // the throttle's extra speed relaxes to the cruise speed
    const Rigidbody* body = battle.player->GetComponent<Rigidbody>();
    EXPECT_NEAR(body->velocity().magnitude(), 2 * battle.flight->Speed, 0.5f);
    const float before = Heading(*battle.player->transform());

    // The finger rests for one frame before it moves, which gives the drag a starting point. It
    // then slides 4 units a frame, from x 200 to 200 + 4 * 60 = 440, under the same touch id so
    // that it stays one drag.
    ScriptedInput::SetTouches({{1, Vector2(200, 300)}});
    world.Step();
    for (int i = 1; i <= 60; ++i) {
        ScriptedInput::SetTouches({{1, Vector2(200.0f + 4.0f * static_cast<float>(i), 300)}});
        world.Step();
    }
    ScriptedInput::SetTouches({});
    world.Step(30);
    const float turned = Heading(*battle.player->transform()) - before;
    EXPECT_GT(turned, 5.0f) << "dragging right turns right";
    EXPECT_LT(turned, 180.0f);
}

TEST(FlightScenario, MissilesLockOnAndShootDownAnEnemyForAKill) {
    TestWorld world;
    Battle battle({});
    battle.flight->Speed = 10.0f;  // a slow approach: the missile does the work
    // Held as a Ref because the object is expected to be destroyed: the Ref then reads as null,
    // which is how the kill is seen below.
    const Ref<GameObject> drone = battle.SpawnDrone(Vector3(0, 400, -100));
    world.Step();
    battle.weapons->SwitchWeapon();
    ASSERT_EQ(battle.weapons->GetCurrentWeapon(), battle.missiles);

    // Half a second over the lock time, so the check does not depend on the exact frame in which
    // the lock completes.
    world.StepSeconds(battle.missiles->TimeToLock + 0.5);
    EXPECT_EQ(battle.missiles->target.get(), drone.get()) << "locked after the lock time";

    ScriptedInput::SetTouches({{2, Vector2(1000, 300)}});  // right half: fire
    world.StepSeconds(0.3);
    ScriptedInput::SetTouches({});
    // Only a drop in ammo is checked, not an exact count, since the finger stays down for 0.3
    // seconds.
    EXPECT_LT(battle.missiles->Ammo, battle.missiles->AmmoMax);
    world.StepSeconds(3.0);
    EXPECT_EQ(drone.get(), nullptr) << "the drone is shot down";
    // One kill has to show up in three places: the battle's manager, the mission's count and the
    // stored preference.
    EXPECT_EQ(battle.manager->Killed, 1);
    EXPECT_EQ(battle.mission->KillCount, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("kill"), 1);
}

TEST(FlightScenario, AGunEmplacementShootsThePlayerDownAndTheGameIsOver) {
    TestWorld world;
    Battle battle({.gunEmplacements = 1, .playerHP = 40});
    // Both speeds are zeroed, so the jet stays where it is placed below and the gun has a still
    // target.
    battle.flight->Speed = 0.0f;  // hover in its sights
    battle.flight->MoveSpeed = 0.0f;
    battle.player->transform()->SetPosition(Vector3(-300, 60, 400));
    const Ref<GameObject> player = battle.player;
    world.StepSeconds(8.0);
    EXPECT_TRUE(battle.manager->GameOverPop->activeSelf());
    EXPECT_EQ(player.get(), nullptr);
    EXPECT_EQ(world.analytics().Names("custom"), (std::vector<std::string>{"Player dead in Level-2"}));
}

TEST(FlightScenario, RunningDryCutsTheControlsAndTheJetFallsToItsEnd) {
    TestWorld world;
    Battle battle({});
    battle.flight->Speed = 0.0f;
    battle.flight->MoveSpeed = 0.0f;
    const Ref<GameObject> player = battle.player;
    world.StepSeconds(1.5);  // fuel starts a second in
    // Shows that the tank has been filled before the test overwrites it. The 2.0 set next is then
    // what runs out during the following three seconds.
    ASSERT_GT(battle.mission->planeFuel, 90.0f);
    battle.mission->planeFuel = 2.0f;
    world.StepSeconds(3.0);
    EXPECT_TRUE(battle.mission->FuelEnd);
    EXPECT_FALSE(battle.controls->enabled());
    EXPECT_FALSE(battle.flight->enabled());
    // Extra time for the fall itself. The Ref taken at the start reads null once the crash has
    // destroyed the jet.
    world.StepSeconds(5.0);
    EXPECT_EQ(player.get(), nullptr) << "crashed into the ground";
    EXPECT_TRUE(battle.manager->GameOverPop->activeSelf());
}

}  // namespace
