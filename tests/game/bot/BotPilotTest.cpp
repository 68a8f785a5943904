// The bot flying the battle built in code: it stays up and inside, refuels, and hunts what the
// mission asks for, through the same fingers and tilt a person uses.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/bot/BotPilot.h"
#include "game/combat/DamageManager.h"
#include "game/combat/GameUI.h"
#include "game/flight/AIController.h"
#include "game/flight/FlightSystem.h"
#include "game/flight/PlayerController.h"
#include "game/flight/WeaponController.h"
#include "game/flight/WeaponLauncher.h"
#include "game/mission/MissionInfo.h"
#include "tests/support/Battle.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using game::BotPilot;
using testing_support::Battle;
using testing_support::TestWorld;

namespace {

// Half the side of the square area, centred on the origin. Tests that need room for distant
// targets use 2000 instead.
constexpr float kAreaHalf = 1000.0f;

struct Steering {
    const char* control;
};

class BotPilotSteering : public ::testing::TestWithParam<Steering> {};

// The control is stored before the battle is built, so that the battle's objects start with it.
TEST_P(BotPilotSteering, KeepsTheJetInsideTheAreaAndAboveTheGroundForMinutesRefuellingAsItGoes) {
    TestWorld world;
    PlayerPrefs::SetString("Control", GetParam().control);
    Battle battle({.areaHalfSize = kAreaHalf});
    battle.AddFuelPickups();
    auto* pilot = battle.player->AddComponent<BotPilot>();
    // The reference turns false once the jet is destroyed, so it is checked after each step,
    // before the position is read through the plain pointer.
    const Ref<GameObject> jet(battle.player);
    const int frames = 4 * 60 * 60;  // four minutes: the tank lasts 100 s
    float lowest = 1e9f;
    float farthest = 0.0f;
    int refuels = 0;
    float lastFuel = 100.0f;
    for (int i = 0; i < frames; ++i) {
        world.Step();
        ASSERT_TRUE(jet) << "lost at frame " << i;
        const Vector3 p = battle.player->transform()->position();
        lowest = std::min(lowest, p.y);
        // The area is a square, so each axis is measured alone: a jet at x 900 and z 900 is
        // inside, though about 1273 from the centre.
        farthest = std::max({farthest, std::abs(p.x), std::abs(p.z)});
        // Burning only lowers the fuel, so a jump of more than 50 in one frame is a refill. Going
        // from 30 to 100 counts; a top-up from 60 to 100 does not.
        if (battle.mission->planeFuel > lastFuel + 50.0f) ++refuels;
        lastFuel = battle.mission->planeFuel;
    }
    EXPECT_GT(lowest, 5.0f) << "never on the ground";
    EXPECT_LT(farthest, kAreaHalf) << "never out of the area";
    EXPECT_FALSE(world.log().Contains("Out of Bound"));
    // Four minutes are 240 s and the first tank with one refill lasts at most 200 s, so a flight
    // that is still fuelled needs at least two.
    EXPECT_GE(refuels, 2);
    EXPECT_GT(battle.mission->planeFuel, 0.0f);
    EXPECT_EQ(pilot->fingers().tilt(), std::string(GetParam().control) == "Gyro");
}

INSTANTIATE_TEST_SUITE_P(TouchAndTilt, BotPilotSteering, ::testing::Values(Steering{"Touch"}, Steering{"Gyro"}),
                         [](const auto& info) { return std::string(info.param.control); });

TEST(BotPilot, LowOnFuelItFliesThroughAPickup) {
    TestWorld world;
    Battle battle({.areaHalfSize = kAreaHalf});
    const std::vector<GameObject*> pickups = battle.AddFuelPickups();
    auto* pilot = battle.player->AddComponent<BotPilot>();
    // The pilot flies with plenty of fuel first, so the drop to 30 has to change what it is
    // already doing.
    world.StepSeconds(2.0);
    battle.mission->planeFuel = 30.0f;
    bool refuelled = false;
    // 30 s of frames is about what 30 units last, with a full tank of 100 burning for 100 s.
    for (int i = 0; i < 30 * 60 && !refuelled; ++i) {
        world.Step();
        refuelled = battle.mission->planeFuel > 90.0f;
        // The frame of the refill is left out, since the pilot may go back to its patrol in it.
        if (!refuelled) {
            ASSERT_NE(pilot->mode(), BotPilot::Mode::Patrol) << "low on fuel, it goes for a pickup";
        }
    }
    EXPECT_TRUE(refuelled);
    int taken = 0;
    // A pickup that is taken is switched off and not destroyed, so the plain pointers stay usable
    // and the inactive ones can be counted.
    for (GameObject* pickup : pickups) taken += pickup->activeSelf() ? 0 : 1;
    EXPECT_EQ(taken, 1);
    // The pilot needs one more frame to see the full tank.
    world.Step();
    EXPECT_NE(pilot->mode(), BotPilot::Mode::Refuel) << "a full tank ends the detour";
}

TEST(BotPilot, ShootsDownTargetsAndTheKillsCount) {
    TestWorld world;
    Battle battle({.areaHalfSize = 2000.0f});
    battle.AddFuelPickups();
    // References, because a drone that is shot down is destroyed; an empty reference is how down()
    // counts a kill.
    std::vector<Ref<GameObject>> drones;
    for (int i = 0; i < 3; ++i)
        drones.emplace_back(battle.SpawnDrone(Vector3(-600.0f + 600.0f * static_cast<float>(i), 250.0f, 500.0f)));
    battle.player->AddComponent<BotPilot>();
    const auto down = [&] {
        int n = 0;
        for (const Ref<GameObject>& drone : drones) n += drone ? 0 : 1;
        return n;
    };
    // Two of the three drones within three minutes are enough, so the test does not hang on the
    // last one.
    for (int i = 0; i < 180 * 60 && down() < 2; ++i) world.Step();
    EXPECT_GE(down(), 2);
    // A second bullet in the frame that leaves a drone at exactly 0 HP kills it again, as the
    // damage rules have it, so the count may run ahead of the wrecks.
    EXPECT_GE(battle.mission->KillCount, down());
}

// A bunker counts as marked while its Arrow is active. Two bunkers stand at x -400 and 400, and
// the second has its arrow switched off, so only the first may be attacked.
TEST(BotPilot, InInvasionItGoesForTheMarkedBunkersBeforeAnyJet) {
    TestWorld world;
    Battle battle({.missionKind = 0, .areaHalfSize = 2000.0f});
    battle.AddFuelPickups();
    battle.SpawnDrone(Vector3(0, 300, 200));  // nearer than the bunkers, and ignored for them
    std::vector<GameObject*> bunkers;
    for (int i = 0; i < 2; ++i) {
        GameObject* bunker = GameObject::Create("Bunker");
        // The box is 8 high, so a centre at height 4 puts its base on the ground.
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
        // The target is checked only in Attack, because the pilot may leave for fuel on the way
        // and need not hold the bunker then.
        if (pilot->mode() == BotPilot::Mode::Attack) {
            ASSERT_EQ(pilot->target(), bunkers[0]);
        }
    }
    EXPECT_EQ(battle.mission->BunkerDestoryCount, 1);
    // The pilot gets two seconds to choose again. It may take the drone, but not the bunker
    // without an arrow.
    world.StepSeconds(2.0);
    EXPECT_NE(pilot->target(), bunkers[1]) << "an unmarked bunker is no target";
}

// The two missions the levels are tested with, played to their end in the battle built in code:
// ten kills in ModernCity, five marked bunkers in Invasion, then the result, the ladder and the menu.
struct MissionCase {
    const char* name;
    // 0 places bunkers for the mission; other values place drones.
    int kind;
    // The ladder's stored value before the mission, which must be one higher at the end: 5 becomes
    // 6 for ModernCity.
    int ladderBefore;
};

class BotPilotMission : public ::testing::TestWithParam<MissionCase> {};

TEST_P(BotPilotMission, PlayedToItsEndTheLadderMovesOnAndTheLevelHandsBackToTheMenu) {
    const MissionCase m = GetParam();
    TestWorld world;
    // Stored before the battle is built, so that the mission starts from this step of the ladder.
    PlayerPrefs::SetInt("Mission", m.ladderBefore);
    Battle battle({.missionKind = m.kind, .areaHalfSize = 2000.0f});
    battle.AddFuelPickups();
    for (int i = 0; i < 10; ++i) {
        // A tenth of a full turn, 36 degrees, for each target. They stand on a circle of radius
        // 900 around z 300, so the farthest is at z of about 1156, well inside the area.
        const float angle = 0.6283185f * static_cast<float>(i);
        const Vector3 at(std::cos(angle) * 900.0f, 0.0f, std::sin(angle) * 900.0f + 300.0f);
        // Invasion uses the first five places and leaves the others empty, so its targets fill one
        // side of the circle.
        if (m.kind == 0 && i < 5) {
            GameObject* bunker = GameObject::Create("Bunker");
            bunker->transform()->SetPosition(at + Vector3(0, 4, 0));
            bunker->AddComponent<BoxCollider>()->size = Vector3(12, 8, 12);
            auto* damage = bunker->AddComponent<game::DamageManager>();
            damage->HP = 40;
            damage->Arrow = GameObject::Create("BunkerArrow");
        } else if (m.kind != 0) {
            // Heights run 200, 230, 260, 290 and start over, so neighbours on the circle do not
            // fly level.
            battle.SpawnDrone(at + Vector3(0, 200.0f + 30.0f * static_cast<float>(i % 4), 0));
        }
    }
    battle.player->AddComponent<BotPilot>();
    const Ref<GameObject> jet(battle.player);
    bool backAtMenu = false;
    std::string result;
    // The loop ends as soon as the menu is active; fifteen minutes of game time is just the limit.
    for (int i = 0; i < 15 * 60 * 60 && !backAtMenu; ++i) {
        world.Step();
        // The mission is looked up again after each step, since it may go away with its level. The
        // result then keeps the last text that was shown.
        if (game::MissionInfo* mission = game::MissionInfo::instance.get()) result = mission->Notification->Content;
        backAtMenu = SceneManager::GetActiveScene().buildIndex == 0;
    }
    EXPECT_TRUE(backAtMenu) << "kills " << battle.mission->KillCount << ", bunkers "
                            << battle.mission->BunkerDestoryCount << (jet ? "" : ", the jet lost");
    EXPECT_EQ(result, "Mission Complete Return to base");
    EXPECT_EQ(PlayerPrefs::GetInt("Mission"), m.ladderBefore + 1);
}

INSTANTIATE_TEST_SUITE_P(Battle, BotPilotMission,
                         ::testing::Values(MissionCase{"ModernCity", 3, 5}, MissionCase{"Invasion", 0, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// The HUD's weapon button, bottom right, as the player's jet carries it.
void SwitchButton(Battle& battle) {
    auto* hud = battle.player->AddComponent<game::GameUI>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* switchButton = GameObject::Create("SwitchWeapon", canvas->transform());
    auto* rect = switchButton->AddComponent<RectTransform>();
    // Anchors and pivot all sit in the bottom right corner, so the button covers 60 to 280 units
    // in from the right edge and up from the bottom.
    rect->SetAnchors(Vector2(1, 0), Vector2(1, 0));
    rect->Pivot = Vector2(1, 0);
    rect->AnchoredPosition = Vector2(-60, 60);
    rect->SizeDelta = Vector2(220, 220);
    switchButton->AddComponent<Image>();
    // The click calls SwitchWeapon on the HUD by name, so the bot's tap takes the same path as a
    // player's.
    switchButton->AddComponent<Button>()->OnClick.AddListener({battle.player, hud, "SwitchWeapon", {}});
}

TEST(BotPilot, WithTheHudsSwitchButtonItTapsToMissilesForAFarJet) {
    TestWorld world;
    Battle battle({.areaHalfSize = 2000.0f});
    SwitchButton(battle);
    battle.SpawnDrone(Vector3(0, 400, 900));
    battle.player->AddComponent<BotPilot>();
    // The battle must start with the gun in hand, or the loop below would end at once and prove
    // nothing.
    ASSERT_EQ(battle.weapons->GetCurrentWeapon(), battle.gun);
    for (int i = 0; i < 5 * 60 && battle.weapons->GetCurrentWeapon() != battle.missiles; ++i) world.Step();
    EXPECT_EQ(battle.weapons->GetCurrentWeapon(), battle.missiles) << "a tap on the button, as a thumb would";
    // A full rack shows that the touch on the button was not also taken as a fire touch.
    EXPECT_EQ(battle.missiles->Ammo, battle.missiles->AmmoMax) << "the tap fired nothing";
}

// A rack reloads only while it is the weapon in hand: an empty one left on the rail stays empty.
TEST(BotPilot, TakesAnEmptyRackInHandSoThatItReloads) {
    TestWorld world;
    Battle battle({.areaHalfSize = 2000.0f});
    SwitchButton(battle);
    // Emptied before the pilot is added, so it never sees a loaded rack.
    battle.missiles->Ammo = 0;
    battle.SpawnDrone(Vector3(0, 400, 1500));
    battle.player->AddComponent<BotPilot>();
    ASSERT_EQ(battle.weapons->GetCurrentWeapon(), battle.gun);
    for (int i = 0; i < 5 * 60 && battle.weapons->GetCurrentWeapon() != battle.missiles; ++i) world.Step();
    ASSERT_EQ(battle.weapons->GetCurrentWeapon(), battle.missiles);
    // Half a second beyond the reload time leaves room for the reload to finish; a switch back to
    // the gun during it would fail the next check.
    world.StepSeconds(battle.missiles->ReloadTime + 0.5);
    EXPECT_EQ(battle.weapons->GetCurrentWeapon(), battle.missiles) << "kept in hand while it reloads";
    EXPECT_GT(battle.missiles->Ammo, 0);
}

TEST(BotPilot, HandsOffWhileThePlayerCannotFly) {
    TestWorld world;
    Battle battle({});
    auto* pilot = battle.player->AddComponent<BotPilot>();
    world.StepSeconds(1.0);
    EXPECT_GT(Input::touchCount(), 0) << "steering";
    battle.controls->Active = false;  // the game manager's pause and game over do this
    world.Step(3);                    // the bot lifts its fingers, the game lists the lift once more, then nothing
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(pilot->mode(), BotPilot::Mode::Waiting);
    // Control comes back with the same flag, and within two frames the pilot must have left
    // Waiting by itself.
    battle.controls->Active = true;
    world.Step(2);
    EXPECT_NE(pilot->mode(), BotPilot::Mode::Waiting);
}

TEST(BotPilot, TheSameSeedFliesTheSameFlightAndAnotherSeedAnother) {
    // A new world and battle are built for each flight and torn down at its end, so flights share
    // no objects. The end position is returned as a copy.
    const auto flight = [](int seed) {
        TestWorld world;
        Battle battle({.areaHalfSize = kAreaHalf});
        // The seed is set before the first step, so it is in place when the pilot starts.
        battle.player->AddComponent<BotPilot>()->Seed = seed;
        world.StepSeconds(40.0);
        return battle.player->transform()->position();
    };
    const Vector3 a = flight(3);
    // The positions are compared exactly, without a tolerance: the same seed has to repeat the
    // flight to the last bit, or a replay would drift.
    EXPECT_EQ(flight(3), a);
    EXPECT_GT((flight(4) - a).magnitude(), 10.0f) << "the seed picks the patrol's turns";
}

}  // namespace
