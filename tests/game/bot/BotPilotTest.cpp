// The bot flying the battle built in code: it stays up and inside, refuels, and hunts what the
// mission asks for, through the same fingers and tilt a person uses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/bot/BotPilot.h"
#include "game/combat/DamageManager.h"
#include "game/flight/AIController.h"
#include "game/flight/FlightSystem.h"
#include "game/flight/PlayerController.h"
#include "game/mission/MissionInfo.h"
#include "tests/support/Battle.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using game::BotPilot;
using testing_support::Battle;
using testing_support::TestWorld;

namespace {

constexpr float kAreaHalf = 1000.0f;

// Three pickups low over the ground, as the levels lay them out.
std::vector<GameObject*> FuelPickups() {
    std::vector<GameObject*> pickups;
    for (int i = 0; i < 3; ++i) {
        GameObject* pickup = GameObject::Create("FuelPickup");
        pickup->SetTag("Fuel");
        pickup->transform()->SetPosition(Vector3(-500.0f + 500.0f * static_cast<float>(i), 30.0f, 300.0f * static_cast<float>(i - 1)));
        auto* trigger = pickup->AddComponent<SphereCollider>();
        trigger->radius = 15.0f;
        trigger->isTrigger = true;
        pickups.push_back(pickup);
    }
    return pickups;
}

// An enemy that holds still: a target drone.
GameObject* Drone(Battle& battle, const Vector3& at) {
    GameObject* drone = battle.SpawnEnemy(at, Quaternion::identity);
    drone->GetComponent<game::AIController>()->SetEnabled(false);
    drone->GetComponent<game::FlightSystem>()->SetEnabled(false);
    drone->GetComponent<Rigidbody>()->isKinematic = true;
    return drone;
}

bool Alive(GameObject* object) { return Ref<GameObject>(object).get() != nullptr; }

struct Steering {
    const char* control;
};

class BotPilotSteering : public ::testing::TestWithParam<Steering> {};

TEST_P(BotPilotSteering, KeepsTheJetInsideTheAreaAndAboveTheGroundForMinutesRefuellingAsItGoes) {
    TestWorld world;
    PlayerPrefs::SetString("Control", GetParam().control);
    Battle battle({.areaHalfSize = kAreaHalf});
    FuelPickups();
    auto* pilot = battle.player->AddComponent<BotPilot>();
    const int frames = 4 * 60 * 60;  // four minutes: the tank lasts 100 s
    float lowest = 1e9f;
    float farthest = 0.0f;
    int refuels = 0;
    float lastFuel = 100.0f;
    for (int i = 0; i < frames; ++i) {
        world.Step();
        ASSERT_TRUE(Alive(battle.player)) << "lost at frame " << i;
        const Vector3 p = battle.player->transform()->position();
        lowest = std::min(lowest, p.y);
        farthest = std::max({farthest, std::abs(p.x), std::abs(p.z)});
        if (battle.mission->planeFuel > lastFuel + 50.0f) ++refuels;
        lastFuel = battle.mission->planeFuel;
    }
    EXPECT_GT(lowest, 5.0f) << "never on the ground";
    EXPECT_LT(farthest, kAreaHalf) << "never out of the area";
    EXPECT_FALSE(world.log().Contains("Out of Bound"));
    EXPECT_GE(refuels, 2);
    EXPECT_GT(battle.mission->planeFuel, 0.0f);
    EXPECT_EQ(pilot->fingers().tilt(), std::string(GetParam().control) == "Gyro");
}

INSTANTIATE_TEST_SUITE_P(TouchAndTilt, BotPilotSteering, ::testing::Values(Steering{"Touch"}, Steering{"Gyro"}),
                         [](const auto& info) { return std::string(info.param.control); });

TEST(BotPilot, LowOnFuelItFliesThroughAPickup) {
    TestWorld world;
    Battle battle({.areaHalfSize = kAreaHalf});
    const std::vector<GameObject*> pickups = FuelPickups();
    auto* pilot = battle.player->AddComponent<BotPilot>();
    world.StepSeconds(2.0);
    battle.mission->planeFuel = 30.0f;
    bool refuelled = false;
    for (int i = 0; i < 30 * 60 && !refuelled; ++i) {
        world.Step();
        refuelled = battle.mission->planeFuel > 90.0f;
        if (!refuelled) {
            ASSERT_NE(pilot->mode(), BotPilot::Mode::Patrol) << "low on fuel, it goes for a pickup";
        }
    }
    EXPECT_TRUE(refuelled);
    int taken = 0;
    for (GameObject* pickup : pickups) taken += pickup->activeSelf() ? 0 : 1;
    EXPECT_EQ(taken, 1);
    world.Step();
    EXPECT_NE(pilot->mode(), BotPilot::Mode::Refuel) << "a full tank ends the detour";
}

TEST(BotPilot, ShootsDownTargetsAndTheKillsCount) {
    TestWorld world;
    Battle battle({.areaHalfSize = 2000.0f});
    FuelPickups();
    std::vector<GameObject*> drones;
    for (int i = 0; i < 3; ++i) drones.push_back(Drone(battle, Vector3(-600.0f + 600.0f * static_cast<float>(i), 250.0f, 500.0f)));
    battle.player->AddComponent<BotPilot>();
    for (int i = 0; i < 180 * 60 && battle.mission->KillCount < 2; ++i) world.Step();
    EXPECT_GE(battle.mission->KillCount, 2);
    int down = 0;
    for (GameObject* drone : drones) down += Alive(drone) ? 0 : 1;
    EXPECT_EQ(down, battle.mission->KillCount) << "kills are the drones it shot";
}

TEST(BotPilot, InInvasionItGoesForTheMarkedBunkersBeforeAnyJet) {
    TestWorld world;
    Battle battle({.missionKind = 0, .areaHalfSize = 2000.0f});
    FuelPickups();
    Drone(battle, Vector3(0, 300, 200));  // nearer than the bunkers, and ignored for them
    std::vector<GameObject*> bunkers;
    for (int i = 0; i < 2; ++i) {
        GameObject* bunker = GameObject::Create("Bunker");
        bunker->transform()->SetPosition(Vector3(-400.0f + 800.0f * static_cast<float>(i), 4.0f, 900.0f));
        bunker->AddComponent<BoxCollider>()->size = Vector3(12, 8, 12);
        auto* damage = bunker->AddComponent<game::DamageManager>();
        damage->HP = 40;
        damage->Arrow = GameObject::Create("BunkerArrow");
        bunkers.push_back(bunker);
    }
    bunkers[1]->GetComponent<game::DamageManager>()->Arrow->SetActive(false);  // already counted
    auto* pilot = battle.player->AddComponent<BotPilot>();
    world.StepSeconds(1.0);
    EXPECT_EQ(pilot->target(), bunkers[0]);
    for (int i = 0; i < 150 * 60 && battle.mission->BunkerDestoryCount < 1; ++i) {
        world.Step();
        if (pilot->mode() == BotPilot::Mode::Attack) {
            ASSERT_EQ(pilot->target(), bunkers[0]);
        }
    }
    EXPECT_EQ(battle.mission->BunkerDestoryCount, 1);
    world.StepSeconds(2.0);
    EXPECT_NE(pilot->target(), bunkers[1]) << "an unmarked bunker is no target";
}

TEST(BotPilot, HandsOffWhileThePlayerCannotFly) {
    TestWorld world;
    Battle battle({});
    auto* pilot = battle.player->AddComponent<BotPilot>();
    world.StepSeconds(1.0);
    EXPECT_GT(Input::touchCount(), 0) << "steering";
    battle.controls->Active = false;  // the game manager's pause and game over do this
    world.Step(3);  // the bot lifts its fingers, the game lists the lift once more, then nothing
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(pilot->mode(), BotPilot::Mode::Waiting);
    battle.controls->Active = true;
    world.Step(2);
    EXPECT_NE(pilot->mode(), BotPilot::Mode::Waiting);
}

TEST(BotPilot, TheSameSeedFliesTheSameFlightAndAnotherSeedAnother) {
    const auto flight = [](int seed) {
        TestWorld world;
        Battle battle({.areaHalfSize = kAreaHalf});
        battle.player->AddComponent<BotPilot>()->Seed = seed;
        world.StepSeconds(40.0);
        return battle.player->transform()->position();
    };
    const Vector3 a = flight(3);
    EXPECT_EQ(flight(3), a);
    EXPECT_GT((flight(4) - a).magnitude(), 10.0f) << "the seed picks the patrol's turns";
}

}  // namespace
