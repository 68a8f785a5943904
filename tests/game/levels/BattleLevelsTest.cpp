// Missions 3 to 9 and free roam, loaded from content/ and flown through the engine's frame loop: each
// is set up for its kind, flies a minute without diagnostics, can be won, and the battles get harder
// and look different in menu order.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Heightmap.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/ui/Text.h"
#include "game/combat/DamageManager.h"
#include "game/combat/GameManager.h"
#include "game/combat/PlayerManager.h"
#include "game/flight/AIController.h"
#include "game/flight/AILook.h"
#include "game/flight/EnemySpawner.h"
#include "game/flight/FlightSystem.h"
#include "game/flight/WeaponLauncher.h"
#include "game/mission/Fuel.h"
#include "game/mission/MissionInfo.h"
#include "tests/support/LevelCheck.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using game::MissionInfo;
using testing_support::DiagnosticLines;
using testing_support::Joined;
using testing_support::TestWorld;

namespace {

// What one mission's scene is expected to contain, compared with the level once it is loaded. The
// objective repeats goal and limit in words, so the three change together: 10 and 120 go with
// "KILL 10 ENEMIES IN 2 MINS". The order of the rows matters too, because the difficulty test
// compares each row with the one before it.
struct Battle {
    const char* scene;
    MissionInfo::Mission kind;
    int level;
    int goal;
    int limit;  // seconds; 0: none
    const char* objective;
};

// Menu order.
const Battle kBattles[] = {
    {"MissionSeven", MissionInfo::Mission::MissionSeven, 3, 10, 120, "KILL 10 ENEMIES IN 2 MINS"},
    {"ModernDay", MissionInfo::Mission::ModernDay, 4, 20, 0, "KILL 20 ENEMIES"},
    {"MissionFive", MissionInfo::Mission::MissionFive, 5, 25, 180, "KILL 25 ENEMIES IN 3 MINS"},
    {"MissionEight", MissionInfo::Mission::MissionEight, 6, 30, 0, "KILL 30 ENEMIES"},
    {"Modern", MissionInfo::Mission::ModernNight, 7, 25, 300, "KILL 25 ENEMIES IN 5 MINS"},
    {"MissionSix", MissionInfo::Mission::MissionSix, 8, 20, 180, "KILL 20 ENEMIES IN 3 MINS"},
    {"MissionNine", MissionInfo::Mission::MissionNine, 9, 20, 120, "KILL 20 ENEMIES IN 2 MINS"},
};

// GoogleTest finds this by argument-dependent lookup and prints the scene's name for a failing
// parameter instead of a dump of the struct's bytes.
void PrintTo(const Battle& b, std::ostream* os) { *os << b.scene; }

// Finds the jet by its component rather than its tag, so a test can still check the tag on its
// own. Returns null when the level has no such component.
GameObject* ThePlayer() {
    auto* marker = Object::FindObjectOfType<game::PlayerManager>();
    return marker ? marker->gameObject() : nullptr;
}

// Every fuel pickup of the level is one the level's Fuel component brings back, and there are enough.
void ExpectFuelListed(std::size_t atLeast) {
    auto* fuel = Object::FindObjectOfType<game::Fuel>();
    // A failed ASSERT in this helper, as in the next one, leaves only the helper; the calling test
    // carries on, already marked as failed.
    ASSERT_NE(fuel, nullptr);
    // Sets make the comparison independent of order. A tagged pickup that is not listed, a listed
    // one without the tag, or an empty slot in Gasoline (a null in the set) each make the two
    // sides differ.
    std::set<GameObject*> listed;
    for (const auto& pickup : fuel->Gasoline) listed.insert(pickup.get());
    const std::vector<GameObject*> tagged = GameObject::FindGameObjectsWithTag("Fuel");
    EXPECT_GE(tagged.size(), atLeast);
    EXPECT_EQ(listed, std::set<GameObject*>(tagged.begin(), tagged.end()));
}

// The flight area: an enabled trigger tagged Bound, with the player's start inside it.
void ExpectFlightAreaAround(const Vector3& start) {
    const std::vector<GameObject*> bounds = GameObject::FindGameObjectsWithTag("Bound");
    ASSERT_EQ(bounds.size(), 1u);
    auto* box = bounds[0]->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    const Vector3 centre = bounds[0]->transform()->position();
    // The start's distance from the centre must be under half the box on each axis: with a size of
    // 1000, less than 500 either way. The object's position serves as the centre and the size is
    // used as stored, so the volume is taken to be unscaled, unrotated and without an offset.
    EXPECT_LT(std::abs(start.x - centre.x), box->size.x * 0.5f);
    EXPECT_LT(std::abs(start.y - centre.y), box->size.y * 0.5f);
    EXPECT_LT(std::abs(start.z - centre.z), box->size.z * 0.5f);
}

// What a battle throws at the player: the jets its spawners keep in the air (their population less
// the ground enemies that count toward it) and the gunners (guns on the ground and on ships).
struct Pressure {
    int jetsKept = 0;
    int gunners = 0;
};

// Reads the pressure from the level as it stands now, so call it just after loading. An enemy
// without an AIController counts as ground. A spawner with an enemyCount of 8 in a level with 3
// ground enemies keeps 8 - 3 = 5 jets.
Pressure PressureOfLoadedLevel() {
    Pressure p;
    int ground = 0;
    for (GameObject* enemy : GameObject::FindGameObjectsWithTag("Enemy")) {
        if (!enemy->GetComponent<game::AIController>()) ++ground;
    }
    for (game::EnemySpawner* spawner : Object::FindObjectsOfType<game::EnemySpawner>()) {
        // The largest result is taken, not the sum, so several spawners do not add up. Starting
        // from 0 also keeps the figure from going negative when ground enemies outnumber a
        // spawner's population.
        p.jetsKept = std::max(p.jetsKept, spawner->enemyCount - ground);
    }
    p.gunners = static_cast<int>(Object::FindObjectsOfType<game::AILook>().size());
    return p;
}

class EachBattle : public testing::TestWithParam<Battle> {};

}  // namespace

TEST_P(EachBattle, IsSetUpForItsMissionAndFliesAMinuteWithoutDiagnostics) {
    const Battle& b = GetParam();
    TestWorld world;
    ASSERT_TRUE(world.LoadScene(b.scene)) << Joined(world.log().Lines());
    world.Step(2);
    MissionInfo* mission = MissionInfo::instance;
    ASSERT_NE(mission, nullptr);
    EXPECT_EQ(mission->mission, b.kind);
    EXPECT_EQ(mission->Level, b.level);
    EXPECT_TRUE(mission->canShoot);
    EXPECT_FALSE(mission->isTraining);
    EXPECT_EQ(mission->TargetKills, b.goal);

    GameObject* player = ThePlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->tag(), "Player");
    EXPECT_EQ(mission->Player.get(), player);
    ExpectFlightAreaAround(player->transform()->position());
    ExpectFuelListed(6);
    GameObject* terrain = GameObject::Find("Terrain");
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->tag(), "Scene");  // flying into the ground hurts

    // Counted after only two frames, as the baseline for the check that the spawners have added
    // enemies some twenty seconds later.
    const std::size_t atStart = GameObject::FindGameObjectsWithTag("Enemy").size();
    EXPECT_FALSE(Object::FindObjectsOfType<game::EnemySpawner>().empty());
    EXPECT_GE(Object::FindObjectsOfType<game::AILook>().size(), 2u);

    world.StepSeconds(3.5);
    ASSERT_NE(mission->Notification.get(), nullptr);
    EXPECT_EQ(mission->Notification->Content, b.objective);
    ASSERT_NE(mission->Timer.get(), nullptr);
    // After about 3.5 seconds the clock has counted down four: a limit of 120 shows "116". Reading
    // at the half second keeps clear of the moment the number changes. A mission with no limit
    // leaves the line empty.
    EXPECT_EQ(mission->Timer->Content, b.limit ? std::to_string(b.limit - 4) : std::string());

    world.StepSeconds(20.0);
    EXPECT_GT(GameObject::FindGameObjectsWithTag("Enemy").size(), atStart);  // the spawners top up

    // Brings the flight to 3.5 + 20 + 36.5 = 60 seconds. The shortest limit in the table is 120,
    // so no clock can have ended the level by now.
    world.StepSeconds(36.5);
    EXPECT_EQ(SceneManager::GetActiveScene().name, b.scene);
    const std::vector<std::string> problems = DiagnosticLines(world.log());
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST_P(EachBattle, TheGoalWinsTheMissionAndReturnsToTheMenu) {
    const Battle& b = GetParam();
    TestWorld world;
    ASSERT_TRUE(world.LoadScene(b.scene));
    world.Step(2);
    auto* manager = Object::FindObjectOfType<game::GameManager>();
    ASSERT_NE(manager, nullptr);
    // Each AddScore call counts as one kill, so a goal of 10 gets nine calls here and the tenth
    // further down.
    for (int i = 0; i < b.goal - 1; ++i) manager->AddScore(250);
    // Longer than the 2.5 seconds the return to the menu is given below, so a win declared one
    // kill early would already have left the level.
    world.StepSeconds(3.0);
    EXPECT_EQ(SceneManager::GetActiveScene().name, b.scene);  // one short
    manager->AddScore(250);
    // Two frames are enough for the result to show while the level is still loaded. The mission
    // has to be read now, before the switch to the menu.
    world.Step(2);
    EXPECT_EQ(MissionInfo::instance->Notification->Content, "Mission Complete Return to base");
    world.StepSeconds(2.5);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "DemoScene");
}

// The objective fades and its line is hidden, so the win finds the line hidden and sends its event.
TEST_P(EachBattle, AWinAfterTheObjectiveHasFadedSendsTheCompletionEvent) {
    const Battle& b = GetParam();
    TestWorld world;
    ASSERT_TRUE(world.LoadScene(b.scene));
    world.StepSeconds(8.0);
    ASSERT_NE(MissionInfo::instance->Notification.get(), nullptr);
    EXPECT_FALSE(MissionInfo::instance->Notification->gameObject()->activeSelf()) << "hidden once faded";
    auto* manager = Object::FindObjectOfType<game::GameManager>();
    ASSERT_NE(manager, nullptr);
    // The whole goal is scored between two frames, and the event must still go out exactly once.
    // For MissionSeven, at level 3, it is "Level-3 complete".
    for (int i = 0; i < b.goal; ++i) manager->AddScore(250);
    world.Step(2);
    const std::string event = "Level-" + std::to_string(b.level) + " complete";
    const std::vector<std::string> sent = world.analytics().Names("custom");
    EXPECT_EQ(std::count(sent.begin(), sent.end(), event), 1) << event;
    EXPECT_TRUE(MissionInfo::instance->Notification->gameObject()->activeSelf()) << "the result shows";
}

// The scene becomes the test's name suffix, so each row needs a different scene, spelled with
// letters, digits or underscores only.
INSTANTIATE_TEST_SUITE_P(Missions, EachBattle, testing::ValuesIn(kBattles),
                         [](const testing::TestParamInfo<Battle>& info) { return std::string(info.param.scene); });

TEST(BattleLevels, GetHarderInMenuOrderAndEachHasItsOwnLook) {
    std::vector<Pressure> pressure;
    // A set drops repeats, so having as many looks as scenes at the end means that no two levels
    // share one.
    std::set<std::pair<std::string, std::string>> looks;  // terrain and sky
    std::vector<std::string> scenes = {"Invasion", "ModernCity"};
    for (const Battle& b : kBattles) scenes.push_back(b.scene);
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene);
        // A new world for each scene, so nothing carries over from the level before. What is kept
        // across the loop is plain numbers and strings, which outlive the world they were read
        // from.
        TestWorld world;
        ASSERT_TRUE(world.LoadScene(scene));
        world.Step(1);
        auto* ground = Object::FindObjectOfType<TerrainRenderer>();
        ASSERT_NE(ground, nullptr);
        ASSERT_NE(ground->heightmap, nullptr);
        const Environment air = RenderSettings::Current();
        const Color sky = air.skyHorizonColor;
        // The second half of the key joins the horizon colour and the fog distance. Two levels may
        // therefore share a heightmap as long as one of those values differs.
        looks.insert({ground->heightmap->name(), std::to_string(sky.r) + " " + std::to_string(sky.g) + " " +
                                                     std::to_string(sky.b) + " " + std::to_string(air.fogEndDistance)});
        // The first two scenes are compared for looks only. Leaving them out keeps pressure[i] in
        // line with kBattles[i], which the loop below relies on.
        if (scene != "Invasion" && scene != "ModernCity") pressure.push_back(PressureOfLoadedLevel());
    }
    EXPECT_EQ(looks.size(), scenes.size());
    // An ASSERT, because the loop below indexes both lists with the same i.
    ASSERT_EQ(pressure.size(), std::size(kBattles));
    for (std::size_t i = 1; i < pressure.size(); ++i) {
        SCOPED_TRACE(kBattles[i].scene);
        // Neighbouring missions may tie, but none may be easier than the one before. The checks
        // after the loop then require a real rise from first to last, so a flat series fails.
        EXPECT_GE(pressure[i].jetsKept, pressure[i - 1].jetsKept);
        EXPECT_GE(pressure[i].gunners, pressure[i - 1].gunners);
    }
    EXPECT_GT(pressure.back().jetsKept, pressure.front().jetsKept);
    EXPECT_GT(pressure.back().gunners, pressure.front().gunners);
}

TEST(FreeRoam, IsAnOpenMapWithAnAirfieldAndFuelButNoEnemiesOrGoal) {
    TestWorld world;
    ASSERT_TRUE(world.LoadScene("FreeRoam")) << Joined(world.log().Lines());
    world.Step(2);
    MissionInfo* mission = MissionInfo::instance;
    ASSERT_NE(mission, nullptr);
    EXPECT_EQ(mission->mission, MissionInfo::Mission::FreeRoam);
    EXPECT_EQ(mission->Level, 0);
    EXPECT_TRUE(mission->canShoot);
    EXPECT_FALSE(mission->isTraining);
    GameObject* player = ThePlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(mission->Player.get(), player);
    ExpectFlightAreaAround(player->transform()->position());
    ExpectFuelListed(8);
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Enemy").empty());

    // The runway drawn by the terrain is what a jet meets first coming down on it: the Airport volume,
    // not the ground (tag Scene) and not the tower.
    const std::vector<GameObject*> strips = GameObject::FindGameObjectsWithTag("Airport");
    ASSERT_EQ(strips.size(), 1u);
    const Vector3 centre = strips[0]->transform()->position();
    // Fifteen rays, five along z by three across x, cover the strip close to its ends and sides.
    // Each starts 60 above the centre and reaches 200 down, to 140 below it, and the first thing
    // it meets must be the Airport volume.
    for (float along : {-1150.0f, -600.0f, 0.0f, 600.0f, 1150.0f}) {
        for (float across : {-24.0f, 0.0f, 24.0f}) {
            SCOPED_TRACE(testing::Message() << "at " << across << ", " << along);
            const auto hit = Physics::Raycast(centre + Vector3(across, 60, along), Vector3(0, -1, 0), 200.0f);
            ASSERT_TRUE(hit.has_value());
            EXPECT_EQ(hit->collider->gameObject()->tag(), "Airport");
        }
    }
    // The same ray at 1400 along, beyond the last point at 1150, shows that the volume stops
    // instead of covering the ground around it.
    const auto beside = Physics::Raycast(centre + Vector3(0, 60, 1400), Vector3(0, -1, 0), 200.0f);
    ASSERT_TRUE(beside.has_value());
    EXPECT_EQ(beside->collider->gameObject()->tag(), "Scene");  // past the end: the ground

    world.StepSeconds(60.0);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "FreeRoam");  // no rule ends free roam
    ASSERT_NE(mission->Notification.get(), nullptr);
    EXPECT_FALSE(mission->Notification->gameObject()->activeSelf());  // no objective is announced
    const std::vector<std::string> problems = DiagnosticLines(world.log());
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST(MissionNine, FliesVeteransTougherAndFasterThanInterceptorsAndHeavyGuns) {
    TestWorld world;
    ASSERT_TRUE(world.LoadScene("MissionNine"));
    // A single frame, so the counts at the end are of the enemies placed in the level, before the
    // spawners add theirs.
    world.Step(1);
    int veterans = 0, heavyGuns = 0;
    for (GameObject* enemy : GameObject::FindGameObjectsWithTag("Enemy")) {
        const auto* damage = enemy->GetComponent<game::DamageManager>();
        ASSERT_NE(damage, nullptr) << enemy->name();
        if (const auto* flight = enemy->GetComponent<game::FlightSystem>()) {
            // Veterans are recognised by their 140 HP alone, and other jets are passed over. A
            // veteran given different HP would skip the checks below and show up only as a wrong
            // total at the end.
            if (damage->HP != 140) continue;
            ++veterans;
            EXPECT_GT(flight->SpeedMax, 92.0f);  // the interceptor's
            const Transform* missiles = enemy->transform()->Find("Missiles");
            ASSERT_NE(missiles, nullptr);
            EXPECT_EQ(missiles->gameObject()->GetComponent<game::WeaponLauncher>()->AmmoMax, 4);
        } else if (enemy->GetComponent<game::AILook>() && damage->HP == 320) {
            // Heavy guns are likewise told from other gunners by HP, here 320, so changing that
            // value in the level means changing it here too.
            ++heavyGuns;
        }
    }
    EXPECT_EQ(veterans, 3);  // of the four jets placed in the level
    EXPECT_EQ(heavyGuns, 10);
}
