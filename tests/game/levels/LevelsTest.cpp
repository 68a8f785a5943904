// The shipped levels, loaded from content/ and flown through the engine's real frame loop: they
// load cleanly, stay free of diagnostics for a minute, and are set up as their mission needs.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RgbImage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/combat/DamageManager.h"
#include "game/combat/DamagePackage.h"
#include "game/combat/GameManager.h"
#include "game/combat/GameUI.h"
#include "game/combat/PlayerManager.h"
#include "game/flight/FlightView.h"
#include "game/flight/RadarSystem.h"
#include "game/flight/WeaponController.h"
#include "game/mission/Fuel.h"
#include "game/mission/MissionInfo.h"
#include "tests/support/LevelCheck.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::DiagnosticLines;
using testing_support::Joined;
using testing_support::TestWorld;

namespace {

// Matches the whole name and keeps the input's order, so element 0 is the first match in the list
// handed in. The tag alone may cover more than the wanted kind of object, which is why callers
// narrow a tag search with it. Every pointer is read, so the list must hold no null.
std::vector<GameObject*> Named(const std::vector<GameObject*>& objects, const std::string& name) {
    std::vector<GameObject*> found;
    for (GameObject* object : objects) {
        if (object->name() == name) found.push_back(object);
    }
    return found;
}

// Kills by the game's own rules: the blow goes through ApplyDamage, so ruin, counter and mission
// progress follow from it, which Object::Destroy would skip. The killer travels along as the
// package's Owner.
void Destroy(GameObject& target, GameObject* killer) {
    game::DamagePackage package;
    package.Damage = 100000;
    package.Owner = killer;
    // The component is used unchecked, so the target must carry a DamageManager.
    target.GetComponent<game::DamageManager>()->ApplyDamage(package);
}

}  // namespace

// Tests the filter that the level tests lean on: an empty list from DiagnosticLines means a quiet
// level only if real warnings and errors do get through it.
TEST(LevelCheck, FlagsWarningsAndErrorsFromTheirCallSitesButNotGameChatter) {
    TestWorld world;
    Debug::Log("Enemy Spawned");
    // The world has to stay usable after the failed load, since the crate is made and stepped in
    // it next.
    EXPECT_FALSE(world.LoadScene("NoSuchScene"));  // a failed load: an error
    GameObject* crate = GameObject::Create("Crate");
    // A height of 0 is enough to make the box invalid, although the other two sides are 1.
    crate->AddComponent<BoxCollider>()->size = Vector3(1, 0, 1);  // bad input: a warning
    world.StepSeconds(0.1);
    Debug::Log("Hit enemy");
    Debug::Log("PlayerJet HP -> 90");
    const std::vector<std::string> problems = DiagnosticLines(world.log());
    // Three chatter lines lie before and after the two problems, so exactly two means that none of
    // them got through. It is an assertion because both entries are indexed next.
    ASSERT_EQ(problems.size(), 2u) << Joined(world.log().Lines());
    EXPECT_NE(problems[0].find("Scene 'NoSuchScene' couldn't be loaded"), std::string::npos) << problems[0];
    EXPECT_EQ(problems[1],
              "BoxCollider on 'Crate': size (1, 0, 1) at scale (1, 1, 1) is not a positive size; left out of the simulation");
    // Shows that the chatter did reach the log, so its absence above is the filter's doing.
    EXPECT_EQ(world.log().Count("Enemy Spawned"), 1);
}

class EachLevel : public testing::TestWithParam<const char*> {};

TEST_P(EachLevel, LoadsAndFliesAMinuteWithoutDiagnostics) {
    TestWorld world;
    ASSERT_TRUE(world.LoadScene(GetParam())) << Joined(world.log().Lines());
    world.StepSeconds(60.0);
    // With no input for a minute the level must still be the active one; otherwise part of the
    // clean log would belong to some other scene.
    EXPECT_EQ(SceneManager::GetActiveScene().name, GetParam());
    const std::vector<std::string> problems = DiagnosticLines(world.log());
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

INSTANTIATE_TEST_SUITE_P(Levels, EachLevel, testing::Values("ModernCity", "Invasion"));

TEST(ModernCity, IsMissionTwoWithThePlayerTheHudAndSpawningEnemies) {
    TestWorld world;
    ASSERT_TRUE(world.LoadScene("ModernCity"));
    // Two frames let the scene's objects start up before the mission's fields are read.
    world.Step(2);
    game::MissionInfo* mission = game::MissionInfo::instance;
    ASSERT_NE(mission, nullptr);
    EXPECT_EQ(mission->mission, game::MissionInfo::Mission::ModernCity);
    EXPECT_EQ(mission->Level, 2);
    EXPECT_TRUE(mission->canShoot);
    EXPECT_FALSE(mission->isTraining);
    EXPECT_EQ(mission->TargetKills, 10);

    auto* marker = Object::FindObjectOfType<game::PlayerManager>();
    ASSERT_NE(marker, nullptr);
    GameObject* player = marker->gameObject();
    EXPECT_EQ(player->tag(), "Player");
    // The mission must point at the very object that carries the PlayerManager, as a second jet
    // with the same tag would not do.
    EXPECT_EQ(mission->Player.get(), player);
    EXPECT_NE(player->GetComponent<game::GameUI>(), nullptr);
    ASSERT_NE(player->GetComponent<game::RadarSystem>(), nullptr);
    EXPECT_EQ(player->GetComponent<game::RadarSystem>()->Player.get(), player);         // no centre, no dots
    EXPECT_EQ(player->GetComponent<game::WeaponController>()->WeaponLists.size(), 2u);  // gun and missiles
    auto* rig = Object::FindObjectOfType<game::FlightView>();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->Target.get(), player);
    EXPECT_EQ(rig->Cameras.size(), 2u);  // the chase camera and the jet's cockpit
    EXPECT_NE(Object::FindObjectOfType<Canvas>(), nullptr);
    // Counted two frames in, before the spawner has added to the jets; the count at the end of the
    // test is taken some 23 seconds later.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy").size(), 3u);  // the jets placed in the scene

    world.StepSeconds(3.0);
    ASSERT_NE(mission->Notification.get(), nullptr);
    EXPECT_TRUE(mission->Notification->gameObject()->activeSelf());
    // The number in the text has to agree with TargetKills, checked as 10 above.
    EXPECT_EQ(mission->Notification->Content, "KILL 10 ENEMIES");

    world.StepSeconds(20.0);
    EXPECT_GE(GameObject::FindGameObjectsWithTag("Enemy").size(), 5u);  // the spawner tops them up to six
}

TEST(ModernCity, TenthKillCompletesTheMissionAndReturnsToTheMenu) {
    TestWorld world;
    ASSERT_TRUE(world.LoadScene("ModernCity"));
    // Stored progress starts at a known 5, so the win's single step forward must read 6 below.
    PlayerPrefs::SetInt("Mission", 5);
    world.Step(2);
    auto* manager = Object::FindObjectOfType<game::GameManager>();
    ASSERT_NE(manager, nullptr);
    // Nine scores make nine kills, one short of the ten that the mission asks for.
    for (int i = 0; i < 9; ++i) manager->AddScore(250);
    // Waits longer than the 2.5 seconds that the real win is given below, so a mission that ended
    // one kill early would already have left for the menu here.
    world.StepSeconds(3.0);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "ModernCity");
    manager->AddScore(250);
    // Only two frames, because the message belongs to this level's mission and has to be read
    // before the menu scene replaces it.
    world.Step(2);
    EXPECT_EQ(game::MissionInfo::instance->Notification->Content, "Mission Complete Return to base");
    EXPECT_EQ(PlayerPrefs::GetInt("Mission"), 6);
    world.StepSeconds(2.5);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "DemoScene");
}

TEST(Invasion, HasFiveArmedBunkersWithArrowsAndACarrier) {
    TestWorld world;
    ASSERT_TRUE(world.LoadScene("Invasion"));
    world.Step(2);
    game::MissionInfo* mission = game::MissionInfo::instance;
    ASSERT_NE(mission, nullptr);
    EXPECT_EQ(mission->mission, game::MissionInfo::Mission::Invasion);
    EXPECT_EQ(mission->Level, 1);
    EXPECT_TRUE(mission->canShoot);

    // The tag finds the enemies and the name keeps the bunkers among them.
    const std::vector<GameObject*> bunkers = Named(GameObject::FindGameObjectsWithTag("Enemy"), "Bunker");
    ASSERT_EQ(bunkers.size(), 5u);
    for (GameObject* bunker : bunkers) {
        auto* damage = bunker->GetComponent<game::DamageManager>();
        ASSERT_NE(damage, nullptr);
        ASSERT_NE(damage->Arrow.get(), nullptr);
        // Asks for activeInHierarchy, since an arrow that is switched on under a switched-off
        // parent would still not show.
        EXPECT_TRUE(damage->Arrow->activeInHierarchy());
        EXPECT_EQ(damage->BunkerGuns.size(), 2u);
        ASSERT_GT(bunker->transform()->childCount(), 0);
        // The ruin is found by position, as child 0, so the order of a bunker's children in the
        // level matters here and in the next test.
        EXPECT_FALSE(bunker->transform()->GetChild(0)->gameObject()->activeSelf());  // the ruin, waiting
    }
    GameObject* carrier = GameObject::Find("Carrier");
    ASSERT_NE(carrier, nullptr);
    EXPECT_NE(carrier->GetComponent<game::DamageManager>(), nullptr);
    EXPECT_FALSE(carrier->transform()->GetChild(0)->gameObject()->activeSelf());
}

TEST(Invasion, EachBunkerCountsOnceAndFiveWinTheMission) {
    TestWorld world;
    ASSERT_TRUE(world.LoadScene("Invasion"));
    // Starts from 4, so the win must leave 5.
    PlayerPrefs::SetInt("Mission", 4);
    world.Step(2);
    game::MissionInfo* mission = game::MissionInfo::instance;
    GameObject* player = mission->Player;
    ASSERT_NE(player, nullptr);
    // Gathered once, while all five still stand. The pointers are used after the hits, so a
    // destroyed bunker has to remain as an object that shows its ruin.
    const std::vector<GameObject*> bunkers = Named(GameObject::FindGameObjectsWithTag("Enemy"), "Bunker");
    ASSERT_EQ(bunkers.size(), 5u);

    Destroy(*bunkers[0], player);
    // The second frame gives a bunker that is already down the chance to be counted again, which
    // the exact 1 below would show.
    world.Step(2);
    EXPECT_EQ(mission->BunkerDestoryCount, 1);
    Transform* ruin = bunkers[0]->transform()->GetChild(0);
    EXPECT_TRUE(ruin->gameObject()->activeSelf());
    EXPECT_FALSE(bunkers[0]->transform()->Find("Intact")->gameObject()->activeSelf());  // the ruin replaces it
    EXPECT_FALSE(bunkers[0]->GetComponent<game::DamageManager>()->Arrow->activeSelf());
    for (const auto& gun : bunkers[0]->GetComponent<game::DamageManager>()->BunkerGuns) {
        ASSERT_NE(gun.get(), nullptr);
        EXPECT_FALSE(gun->activeSelf());
    }

    // Starts at 1 because bunker 0 is already down: 1 + 4 makes the five that win.
    for (std::size_t i = 1; i < bunkers.size(); ++i) Destroy(*bunkers[i], player);
    world.Step(2);
    EXPECT_EQ(mission->BunkerDestoryCount, 5);
    EXPECT_EQ(PlayerPrefs::GetInt("Mission"), 5);
    world.StepSeconds(6.0);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "DemoScene");
}

TEST(Invasion, SaysItsGoalAndCountsTheBunkersOnTheDisplay) {
    TestWorld world;
    ASSERT_TRUE(world.LoadScene("Invasion"));
    world.Step(2);
    GameObject* objective = GameObject::Find("Objective");
    ASSERT_NE(objective, nullptr);
    EXPECT_EQ(objective->GetComponentInChildren<Text>()->Content, "DESTROY THE 5 BUNKERS");
    GameObject* count = GameObject::Find("Count");
    ASSERT_NE(count, nullptr);
    // The same label is read again after the kills, so the display must change this Text in place
    // and not replace it.
    const Text* label = count->GetComponentInChildren<Text>();
    EXPECT_EQ(label->Content, "BUNKERS 0/5");

    const std::vector<GameObject*> bunkers = Named(GameObject::FindGameObjectsWithTag("Enemy"), "Bunker");
    ASSERT_EQ(bunkers.size(), 5u);
    // Both bunkers fall before the next frame, so the display must go from 0 to 2 without losing
    // one of them.
    Destroy(*bunkers[0], game::MissionInfo::instance->Player);
    Destroy(*bunkers[1], game::MissionInfo::instance->Player);
    world.Step(2);
    EXPECT_EQ(label->Content, "BUNKERS 2/5");
    world.StepSeconds(7.0);
    // The pointer from the start is still read here, so the objective must be hidden and not
    // destroyed.
    EXPECT_FALSE(objective->activeSelf()) << "the objective gives way after its first seconds";
    EXPECT_TRUE(count->activeSelf());
}

TEST(EachLevelFuel, ListsEveryFuelPickupOfTheLevel) {
    for (const char* level : {"ModernCity", "Invasion"}) {
        SCOPED_TRACE(level);
        // Built inside the loop so that each level starts in a world of its own.
        TestWorld world;
        ASSERT_TRUE(world.LoadScene(level));
        world.Step(1);
        auto* fuel = Object::FindObjectOfType<game::Fuel>();
        ASSERT_NE(fuel, nullptr);
        // Sets leave order and duplicates out of the comparison, but an empty reference would go
        // in as null and make it fail.
        std::set<GameObject*> listed;
        for (const auto& pickup : fuel->Gasoline) listed.insert(pickup.get());
        const std::vector<GameObject*> tagged = GameObject::FindGameObjectsWithTag("Fuel");
        EXPECT_GE(tagged.size(), 4u);
        // Equality works both ways: it catches a tagged pickup that the list lacks and a listed
        // object without the tag.
        EXPECT_EQ(listed, std::set<GameObject*>(tagged.begin(), tagged.end()));
    }
}

TEST(ModernCityPicture, IsNotBlank) {
    TestWorld::Options options;
    options.render = RenderBackendKind::Offscreen;
    options.width = 320;
    options.height = 180;
    TestWorld world(options);
    ASSERT_TRUE(world.LoadScene("ModernCity"));
    world.StepSeconds(1.0);
    RgbImage frame;
    ASSERT_TRUE(world.render().ReadFrame(frame));
    std::set<std::uint32_t> colours;
    // Pixels are three bytes each, and the i + 2 bound keeps the last read inside the buffer even
    // if its size were not a multiple of three.
    for (std::size_t i = 0; i + 2 < frame.pixels.size(); i += 3) {
        // Packs a pixel into one number, red highest, so that equal colours fall together: 1, 2, 3
        // gives 0x010203.
        colours.insert((std::uint32_t{frame.pixels[i]} << 16) | (std::uint32_t{frame.pixels[i + 1]} << 8) |
                       frame.pixels[i + 2]);
    }
    EXPECT_GT(colours.size(), 200u);  // sky, ground, buildings, the jet and the interface
}
