// The combat components as a level file describes them: every field by its name, the defaults a
// new component has, and the operations that buttons and timed events call by name.
#include "engine/core/TimedEvent.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/BattleCenter.h"
#include "game/combat/EnemyDead.h"
#include "game/combat/FlightOnHit.h"
#include "game/combat/Spawner.h"
#include "tests/game/combat/CombatFixture.h"

namespace combat_test {
namespace {

// In this format "@Wreck" refers to an object and "@Jet:ParticleSystem" to a component on it,
// while null makes an empty entry. Plain lists its components without any fields, so it shows the
// defaults.
constexpr const char* kLevel = R"({
  "objects": [
    {"name": "Wreck", "active": false},
    {"name": "Gun"},
    {"name": "Arrow"},
    {"name": "Bandit", "tag": "Enemy", "components": [{"type": "EnemyDead", "ScoreAdd": 100}, {"type": "Plane_AI"}]},
    {
      "name": "Jet",
      "components": [
        {"type": "ParticleSystem"},
        {"type": "DamageManager", "HitSound": [], "Effect": "@Wreck", "HP": 300,
         "OnFireParticle": "@Jet:ParticleSystem", "BunkerGuns": ["@Gun", null], "Arrow": "@Arrow"},
        {"type": "FlightOnHit", "Tag": ["Scene", "Building"], "AirportTag": "Runway", "Damage": 50, "SoundOnHit": []},
        {"type": "PlayerDead"},
        {"type": "Plane_Player"}
      ]
    },
    {"name": "Plain", "components": [{"type": "FlightOnHit"}, {"type": "EnemyDead"}, {"type": "FlightOnDead"},
                                     {"type": "BattleCenter"}]},
    {"name": "Center", "components": [{"type": "BattleCenter", "FixedFloor": false}]},
    {"name": "Spawner", "components": [{"type": "Spawner", "Objectman": "@Bandit", "timeSpawn": 3, "timeSpawnMax": 4,
                                        "enemyCount": 6, "radian": 25}]},
    {"name": "Skull", "components": [{"type": "TweenColor"}]},
    {"name": "PausePop", "active": false},
    {"name": "GameOverPop", "active": false},
    {"name": "InGameUI"},
    {"name": "Hint", "components": [{"type": "Text", "Content": "DRAG TO MOVE"}]},
    {
      "name": "Manager",
      "components": [{"type": "GameManager", "Skull": "@Skull", "PausePop": "@PausePop", "GameOverPop": "@GameOverPop",
                      "InGameUI": "@InGameUI", "Instruction": "@Hint"}]
    },
    {
      "name": "Director",
      "components": [{"type": "TimedEvent", "Delay": 0.1, "OnTime": [
        {"target": "@Manager:GameManager", "method": "AddScore", "arg": 250},
        {"target": "@Manager:GameManager", "method": "PauseButton"},
        {"target": "@Jet:FlightOnHit", "method": "Hit"}
      ]}]
    }
  ]
})";

// Fields are compared right after loading, before a frame runs, so that no component has had a
// turn to change them. Only then does the world step to let the timed event fire.
TEST(CombatSceneFileTest, ALevelFileSetsEveryFieldAndCallsTheOperationsByName) {
    testing_support::TempDir content;
    // The scene is loaded by the name listed here, which matches the file written under scenes.
    content.Write("build.json", R"({"scenes": ["Level"]})");
    content.Write("scenes/Level.json", kLevel);
    testing_support::TestWorld world(testing_support::TestWorld::Options{.content = content.path()});
    ASSERT_TRUE(world.LoadScene("Level")) << world.scenes().lastError();

    GameObject* jet = GameObject::Find("Jet");
    auto* dm = jet->GetComponent<DamageManager>();
    EXPECT_EQ(dm->HP, 300);
    EXPECT_TRUE(dm->HitSound.empty());
    // Wreck is inactive in the file, and the reference to it must resolve all the same. The
    // assertion also guards the dereference that follows.
    ASSERT_TRUE(dm->Effect);
    EXPECT_EQ(dm->Effect->name(), "Wreck");
    EXPECT_EQ(dm->OnFireParticle.get(), jet->GetComponent<ParticleSystem>());
    // The null keeps its place as an empty second entry instead of being dropped; the size is
    // asserted first because both entries are indexed below.
    ASSERT_EQ(dm->BunkerGuns.size(), 2u);
    EXPECT_EQ(dm->BunkerGuns[0].get(), GameObject::Find("Gun"));
    EXPECT_FALSE(dm->BunkerGuns[1]);
    EXPECT_EQ(dm->Arrow.get(), GameObject::Find("Arrow"));

    auto* hit = jet->GetComponent<game::FlightOnHit>();
    // A list in the file replaces the default one. Appending to the default {"Scene"} would give
    // three entries here.
    EXPECT_EQ(hit->Tag, (std::vector<std::string>{"Scene", "Building"}));
    EXPECT_EQ(hit->AirportTag, "Runway");
    EXPECT_EQ(hit->Damage, 50);

    GameObject* plain = GameObject::Find("Plain");
    // Plain sets none of these fields, so the values are those of a newly made component.
    auto* defaults = plain->GetComponent<game::FlightOnHit>();
    EXPECT_EQ(defaults->Tag, (std::vector<std::string>{"Scene"}));
    EXPECT_EQ(defaults->AirportTag, "Airport");
    EXPECT_EQ(defaults->Damage, 100);
    EXPECT_EQ(defaults->timerOutOfBound(), 15.0f);
    EXPECT_FALSE(defaults->isOutOfBound());
    EXPECT_EQ(plain->GetComponent<game::EnemyDead>()->ScoreAdd, 250);
    EXPECT_TRUE(plain->GetComponent<game::BattleCenter>()->FixedFloor);
    // The opposite of the default just checked, so the file's false must really have been applied.
    EXPECT_FALSE(GameObject::Find("Center")->GetComponent<game::BattleCenter>()->FixedFloor);
    EXPECT_EQ(GameObject::Find("Bandit")->GetComponent<game::EnemyDead>()->ScoreAdd, 100);

    auto* spawner = GameObject::Find("Spawner")->GetComponent<game::Spawner>();
    // The file names an object, but the field holds a Transform, so loading has to resolve
    // "@Bandit" to that object's transform.
    EXPECT_EQ(FieldOf<Ref<Transform>>(*spawner, "Objectman").get(), GameObject::Find("Bandit")->transform());
    // FieldOf reads by name and needs the exact field type: timeSpawn and enemyCount are floats
    // although the file writes them as whole numbers, and timeSpawnMax is an int.
    EXPECT_EQ(FieldOf<float>(*spawner, "timeSpawn"), 3.0f);
    EXPECT_EQ(FieldOf<int>(*spawner, "timeSpawnMax"), 4);
    EXPECT_EQ(FieldOf<float>(*spawner, "enemyCount"), 6.0f);
    EXPECT_EQ(spawner->radian, 25);

    // One frame is far short of the 0.1 s delay, so the maximum is taken from the file's HP before
    // the crash lowers it.
    world.Step();
    EXPECT_EQ(dm->hpMax(), 300);
    world.StepSeconds(0.2);  // the timed event: a kill, the pause, a crash
    auto* manager = GameObject::Find("Manager")->GetComponent<GameManager>();
    // AddScore with 250 points counts as a single kill.
    EXPECT_EQ(manager->Killed, 1);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(GameObject::Find("PausePop")->activeSelf());
    // The file's Damage of 50 comes off 300. Hit is listed after PauseButton, so this also shows
    // that the pause does not stop the remaining calls of the event.
    EXPECT_EQ(dm->HP, 250);
    // PauseButton left the static time scale at 0; it is put back so that the pause does not
    // outlast this test.
    Time::SetTimeScale(1);
}

}  // namespace
}  // namespace combat_test
