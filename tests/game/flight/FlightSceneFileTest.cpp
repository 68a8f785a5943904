// The pilots' components as level files write them: type and field names, enumerations by name.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/SceneManager.h"
#include "engine/core/Core.h"
#include "game/combat/BattleCenter.h"
#include "game/flight/AIController.h"
#include "game/flight/AILook.h"
#include "game/flight/EnemySpawner.h"
#include "game/flight/FlightSystem.h"
#include "game/flight/PlayerController.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using testing_support::TempDir;
using testing_support::TestWorld;

// Loads one level that sets the fields of the flight components, then compares the loaded
// components with the text. The values differ from the defaults checked in the next test, such as
// timeSpawn 6 against 3, so a field the loader passed over cannot match by luck.
TEST(FlightSceneFile, EveryFieldIsReadByName) {
    TempDir content;
    content.Write("build.json", R"({"scenes": ["Range"]})");
    // A string starting with @ refers to another object of the scene by name. Hawk is inactive and
    // must still be found, since the spawner refers to it.
    content.Write("scenes/Range.json", R"({"objects": [
      {"name": "Battle", "components": [{"type": "BattleCenter", "FixedFloor": false}]},
      {"name": "Hawk", "active": false},
      {"name": "Player", "tag": "Player", "components": [
        {"type": "FlightSystem", "Speed": 40, "SpeedMax": 90, "RotationSpeed": 20, "SpeedPitch": 1.5,
         "SpeedRoll": 2.5, "SpeedYaw": 0.5, "DampingTarget": 4, "AutoPilot": false, "MoveSpeed": 5,
         "SimpleControl": true, "FollowTarget": true, "PositionTarget": [1, 2, 3], "LimitAxisControl": [3, 2],
         "FixedX": true, "FixedY": true, "FixedZ": true, "Mess": 12, "DirectVelocity": false,
         "DampingVelocity": 2},
        {"type": "PlayerController", "Active": false, "SimpleControl": false, "AccelerationSensitivity": 1.5,
         "ShowHowto": true, "skin": {"label": {"fontSize": 20}}}]},
      {"name": "Bandit", "tag": "Enemy", "components": [
        {"type": "FlightSystem"},
        {"type": "AIController", "TargetTag": ["Player", "Friend"], "Target": "@Player", "TimeToLock": 2,
         "AttackDirection": 0.7, "DistanceLock": 800, "DistanceAttack": 250, "BattlePosition": [0, 100, 0],
         "CenterOfBattle": "@Battle", "FlyDistance": 1500, "AIstate": "TurnPosition", "WeaponSelected": 1,
         "AttackRate": 40, "targetHavior": "Flying", "directionTurn": [1, 0, -1]}]},
      {"name": "Flak", "components": [
        {"type": "AILook", "TargetTag": ["Player"], "indexWeapon": 2}]},
      {"name": "Spawner", "components": [
        {"type": "EnemySpawner", "Enabled": false, "Objectman": ["@Hawk"], "timeSpawn": 6, "enemyCount": 4,
         "radius": 30, "Tag": "Friend", "Type": "Friend"}]}
    ]})");
    // The directory is declared before the world, so it is destroyed after it and the files exist
    // for as long as the world may read them.
    TestWorld world(TestWorld::Options{.content = content.path()});
    // A failed load has to stop the test here, because the lines below dereference what Find and
    // GetComponent return without checking for null.
    ASSERT_TRUE(world.LoadScene("Range")) << world.scenes().lastError();

    // The fields are read with no world.Step after loading, because running components change some
    // of them. In FlightTest, for instance, SimpleControl ends with LimitAxisControl.y equal to x,
    // which would turn the (3, 2) written here into (3, 3).
    const auto& flight = *GameObject::Find("Player")->GetComponent<game::FlightSystem>();
    EXPECT_FLOAT_EQ(flight.Speed, 40);
    EXPECT_FLOAT_EQ(flight.SpeedMax, 90);
    EXPECT_FLOAT_EQ(flight.RotationSpeed, 20);
    EXPECT_FLOAT_EQ(flight.SpeedPitch, 1.5f);
    EXPECT_FLOAT_EQ(flight.SpeedRoll, 2.5f);
    EXPECT_FLOAT_EQ(flight.SpeedYaw, 0.5f);
    EXPECT_FLOAT_EQ(flight.DampingTarget, 4);
    EXPECT_FLOAT_EQ(flight.MoveSpeed, 5);
    EXPECT_TRUE(flight.SimpleControl);
    EXPECT_TRUE(flight.FollowTarget);
    EXPECT_EQ(flight.PositionTarget, Vector3(1, 2, 3));
    EXPECT_EQ(flight.LimitAxisControl, Vector2(3, 2));
    EXPECT_TRUE(flight.FixedX && flight.FixedY && flight.FixedZ);
    EXPECT_FLOAT_EQ(flight.Mess, 12);
    EXPECT_FALSE(flight.DirectVelocity);
    EXPECT_FLOAT_EQ(flight.DampingVelocity, 2);

    const auto& controls = *GameObject::Find("Player")->GetComponent<game::PlayerController>();
    EXPECT_FALSE(controls.Active);
    EXPECT_FALSE(controls.SimpleControl);
    EXPECT_FLOAT_EQ(controls.AccelerationSensitivity, 1.5f);
    EXPECT_TRUE(controls.ShowHowto);
    // The skin is read through nested objects, down to one number two levels below the component.
    EXPECT_EQ(controls.skin.label.fontSize, 20);

    const auto& ai = *GameObject::Find("Bandit")->GetComponent<game::AIController>();
    EXPECT_EQ(ai.TargetTag, (std::vector<std::string>{"Player", "Friend"}));
    // The same @ notation fills two kinds of reference: here it yields the object itself, and for
    // CenterOfBattle below it yields the BattleCenter component on the named object.
    EXPECT_EQ(ai.Target.get(), GameObject::Find("Player"));
    EXPECT_FLOAT_EQ(ai.TimeToLock, 2);
    EXPECT_FLOAT_EQ(ai.AttackDirection, 0.7f);
    EXPECT_FLOAT_EQ(ai.DistanceLock, 800);
    EXPECT_FLOAT_EQ(ai.DistanceAttack, 250);
    EXPECT_EQ(ai.BattlePosition, Vector3(0, 100, 0));
    EXPECT_EQ(ai.CenterOfBattle.get(), GameObject::Find("Battle")->GetComponent<game::BattleCenter>());
    EXPECT_FLOAT_EQ(ai.FlyDistance, 1500);
    // Enumerations are written by the name of the value, here TurnPosition and for targetHavior
    // Flying, not by number.
    EXPECT_EQ(ai.AIstate, game::AIState::TurnPosition);
    EXPECT_EQ(ai.WeaponSelected, 1);
    EXPECT_EQ(ai.AttackRate, 40);
    EXPECT_EQ(ai.targetHavior, game::TargetBehavior::Flying);
    EXPECT_EQ(ai.directionTurn, Vector3(1, 0, -1));

    const auto& look = *GameObject::Find("Flak")->GetComponent<game::AILook>();
    EXPECT_EQ(look.TargetTag, std::vector<std::string>{"Player"});
    EXPECT_EQ(look.indexWeapon, 2);

    const auto& spawner = *GameObject::Find("Spawner")->GetComponent<game::EnemySpawner>();
    EXPECT_FALSE(spawner.Enabled);
    // Stops the test on a wrong size, since the next line indexes the first element.
    ASSERT_EQ(spawner.Objectman.size(), 1u);
    EXPECT_EQ(spawner.Objectman[0]->name(), "Hawk");
    EXPECT_FLOAT_EQ(spawner.timeSpawn, 6);
    EXPECT_EQ(spawner.enemyCount, 4);
    EXPECT_EQ(spawner.radius, 30);
    EXPECT_EQ(spawner.Tag, "Friend");
    EXPECT_EQ(spawner.Type, "Friend");
}

// Adds the components in code, with no scene file and no frame stepped, so the values are those a
// level gets when it leaves a field out. Changing a default therefore changes existing levels that
// rely on it, and this test makes that visible.
TEST(FlightSceneFile, NewComponentsHoldTheirDefaults) {
    TestWorld world;
    GameObject* o = GameObject::Create("Defaults");
    const auto& ai = *o->AddComponent<game::AIController>();
    EXPECT_TRUE(ai.TargetTag.empty());
    EXPECT_FLOAT_EQ(ai.AttackDirection, 0.5f);
    // The largest float as lock distance means that no finite distance lies beyond it.
    EXPECT_EQ(ai.DistanceLock, std::numeric_limits<float>::max());
    EXPECT_FLOAT_EQ(ai.DistanceAttack, 300);
    EXPECT_FLOAT_EQ(ai.FlyDistance, 1000);
    EXPECT_EQ(ai.AIstate, game::AIState::Patrol);
    EXPECT_EQ(ai.AttackRate, 100);
    const auto& look = *o->AddComponent<game::AILook>();
    // The two target lists start differently: AILook looks for Enemy from the outset, while
    // AIController starts with an empty list and has to be given its tags.
    EXPECT_EQ(look.TargetTag, std::vector<std::string>{"Enemy"});
    const auto& spawner = *o->AddComponent<game::EnemySpawner>();
    EXPECT_TRUE(spawner.Enabled);
    EXPECT_FLOAT_EQ(spawner.timeSpawn, 3);
    EXPECT_EQ(spawner.enemyCount, 10);
    EXPECT_EQ(spawner.radius, 10);
    EXPECT_EQ(spawner.Tag, "Enemy");
    const auto& controls = *o->AddComponent<game::PlayerController>();
    EXPECT_TRUE(controls.Active);
    EXPECT_TRUE(controls.SimpleControl);
    EXPECT_FLOAT_EQ(controls.AccelerationSensitivity, 2.5f);
}

// A misspelt state must fail the load instead of leaving the default Patrol in place unnoticed.
TEST(FlightSceneFile, AnUnknownStateNameIsALoadErrorThatListsTheNames) {
    TempDir content;
    content.Write("build.json", R"({"scenes": ["Range"]})");
    // The object and the component type are valid, so the state name is the one thing the loader
    // can object to.
    content.Write("scenes/Range.json", R"({"objects": [
      {"name": "Bandit", "components": [{"type": "AIController", "AIstate": "Chasing"}]}]})");
    TestWorld world(TestWorld::Options{.content = content.path()});
    EXPECT_FALSE(world.LoadScene("Range"));
    const std::string error = world.scenes().lastError();
    // The message has to name the place as type and field, so that a level author can find the
    // entry.
    EXPECT_NE(error.find("AIController.AIstate"), std::string::npos) << error;
    // The names are matched as one string, so adding, renaming or reordering the states needs a
    // change here too.
    EXPECT_NE(error.find("Idle, Patrol, Attacking, TurnPosition"), std::string::npos) << error;
}

}  // namespace
