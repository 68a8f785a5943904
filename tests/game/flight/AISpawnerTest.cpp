// The wave spawner in the engine's frame loop, with the run's random numbers seeded.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/flight/EnemySpawner.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using game::EnemySpawner;
using testing_support::TestWorld;

// Steps EnemySpawner through engine frames and judges it by the clones carrying its tag and by the
// lines it logs. Spawner wires one up with templates, a tag, a limit and a half-second interval;
// stepping the world lets it clone, and Alive counts the result. Because that count goes by tag
// alone, spawners alive together get different tags, and a case that shares its world destroys its
// objects before the next begins.
class AISpawnerTest : public testing::Test {
protected:
    TestWorld world;

    // Live, active and untagged templates: only their clones carry the spawner's tag.
    static GameObject* Template(const char* name) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetPosition(Vector3(500, 500, 500));
        return o;
    }
    // The fields are filled in after AddComponent but before the world is stepped, so a test can
    // still change them, such as the interval, ahead of the first frame.
    static EnemySpawner* Spawner(std::vector<GameObject*> templates, const std::string& tag, int count) {
        GameObject* o = GameObject::Create("Spawner");
        o->transform()->SetPosition(Vector3(100, 50, -100));
        auto* s = o->AddComponent<EnemySpawner>();
        for (GameObject* t : templates) s->Objectman.emplace_back(t);
        s->Tag = tag;
        s->enemyCount = count;
        s->timeSpawn = 0.5f;
        return s;
    }
    static int Alive(const std::string& tag) {
        return static_cast<int>(GameObject::FindGameObjectsWithTag(tag).size());
    }
};

TEST_F(AISpawnerTest, KeepsThePopulationAndStopsAtEnemyCountUntilOneIsRemoved) {
    struct Case {
        const char* tag;
        const char* line;
    };
    const Case cases[] = {{"Enemy", "Enemy Spawned"}, {"Friend", "Friend Spawned"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        world.log().Clear();
        GameObject* jet = Template("Hawk");
        EnemySpawner* spawner = Spawner({jet}, c.tag, 3);
        // One every half second: the third by 1.5 s, then nothing however long it waits.
        world.StepSeconds(1.45);
        // Clones are due at 0.5, 1.0 and 1.5 s. Stopping just short of the third shows that none
        // appears at time zero and none comes early.
        EXPECT_EQ(Alive(c.tag), 2);
        world.StepSeconds(5);
        EXPECT_EQ(Alive(c.tag), 3);
        // Counting log lines as well as live objects rules out surplus clones that were made and
        // then lost.
        EXPECT_EQ(world.log().Count(c.line), 3);
        for (GameObject* clone : GameObject::FindGameObjectsWithTag(c.tag)) {
            EXPECT_EQ(clone->name(), "Hawk");
            const Vector3 offset = clone->transform()->position() - Vector3(100, 50, -100);
            // Height must match the spawner exactly, while x and z scatter around it: from (100,
            // 50, -100) a clone may land at x 90 to 109 and z -110 to -91.
            EXPECT_EQ(offset.y, 0.0f);
            EXPECT_GE(offset.x, -10.0f);
            EXPECT_LE(offset.x, 9.0f);
            EXPECT_GE(offset.z, -10.0f);
            EXPECT_LE(offset.z, 9.0f);
            EXPECT_EQ(clone->transform()->rotation(), engine::Quaternion::identity);
        }
        EXPECT_EQ(jet->tag(), "Untagged");  // the template keeps its own tag

        // Removed, it no longer counts; the interval has long passed, so the gap is filled at once.
        engine::Object::Destroy(GameObject::FindWithTag(c.tag));
        // One frame has to cover both the removal and the replacement. The population alone would
        // also read three if nothing had been removed, so the fourth log line is what proves a new
        // clone.
        world.Step(1);
        EXPECT_EQ(Alive(c.tag), 3);
        EXPECT_EQ(world.log().Count(c.line), 4);
        // Clones and spawner go before the same step; a frame between them could let the spawner
        // start refilling the population.
        for (GameObject* o : GameObject::FindGameObjectsWithTag(c.tag)) engine::Object::Destroy(o);
        engine::Object::Destroy(spawner->gameObject());
        engine::Object::Destroy(jet);
        world.Step(1);
    }
}

TEST_F(AISpawnerTest, PicksAmongItsTemplatesAtRandom) {
    EnemySpawner* spawner = Spawner({Template("Hawk"), Template("Viper")}, "Enemy", 40);
    spawner->timeSpawn = 0;
    // With no interval the limit of 40 is reached at one clone a frame, with one frame to spare.
    world.Step(41);
    std::map<std::string, int> names;
    for (GameObject* clone : GameObject::FindGameObjectsWithTag("Enemy")) ++names[clone->name()];
    EXPECT_EQ(Alive("Enemy"), 40);
    // An even split would be 20 each, so the bound leaves wide room for chance. A name that never
    // occurred reads as zero from the map and fails here.
    EXPECT_GT(names["Hawk"], 5);
    EXPECT_GT(names["Viper"], 5);
}

TEST_F(AISpawnerTest, SwitchedOffOrWithoutTemplatesItSpawnsNothing) {
    EnemySpawner* off = Spawner({Template("Hawk")}, "Enemy", 5);
    off->Enabled = false;
    EnemySpawner* empty = Spawner({}, "Friend", 5);
    world.StepSeconds(3);
    EXPECT_EQ(Alive("Enemy"), 0);
    EXPECT_EQ(Alive("Friend"), 0);
    EXPECT_EQ(world.log().Count("Spawned"), 0);
    // Three seconds of frames produce a single message, so the complaint is not repeated each
    // frame or interval.
    EXPECT_EQ(world.log().Count("EnemySpawner on 'Spawner': Objectman has no template"), 1);
    off->Enabled = true;
    // This is shorter than the 0.5 s interval, so the clone can only appear if time spent switched
    // off counts toward it.
    world.StepSeconds(0.1);
    EXPECT_EQ(Alive("Enemy"), 1);
    (void)empty;
}

}  // namespace
