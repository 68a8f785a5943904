// The spawner: frames between spawns, the population it keeps, where clones go and how they are scaled.
#include <algorithm>
#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "game/combat/Spawner.h"
#include "tests/game/combat/CombatFixture.h"

namespace combat_test {
namespace {

using game::Spawner;

class SpawnerTest : public CombatTest {
protected:
    // Kept so that tests can tell the template from its clones, which carry the same tag. Each
    // call of Make replaces it.
    GameObject* original = nullptr;

    // A template tagged "Enemy" (alive itself, so it counts) and a spawner at (100, 0, 50).
    Spawner* Make(float enemyCount, int interval, int radian) {
        original = GameObject::Create("Bandit");
        original->SetTag("Enemy");
        // The height and the three unequal scales are far from what a clone should get, so a value
        // copied from the wrong place stands out.
        original->transform()->SetPosition(Vector3(0, -300, 0));
        original->transform()->SetLocalScale(Vector3(2, 7, 9));
        GameObject* marker = GameObject::Create("Spawner");
        marker->transform()->SetPosition(Vector3(100, 0, 50));
        marker->AddComponent<MeshRenderer>();
        auto* spawner = marker->AddComponent<Spawner>();
        // The fields are set by name before the first frame, so the spawner starts with them
        // already in place.
        FieldOf<Ref<Transform>>(*spawner, "Objectman") = original->transform();
        FieldOf<float>(*spawner, "enemyCount") = enemyCount;
        FieldOf<int>(*spawner, "timeSpawnMax") = interval;
        spawner->radian = radian;
        return spawner;
    }
    // Counts by tag, so the template itself is one of the population.
    static int Alive() { return static_cast<int>(GameObject::FindGameObjectsWithTag("Enemy").size()); }
    static void AddEnemies(int n) {
        for (int i = 0; i < n; ++i) GameObject::Create("Other")->SetTag("Enemy");
    }
    // Frames until the population grows, up to a limit.
    int FramesToNextSpawn(int limit = 100) {
        const int before = Alive();
        for (int frame = 1; frame <= limit; ++frame) {
            world.Step();
            // Frames are counted from 1, so a spawn in the very first step returns 1; -1 means
            // that the limit ran out.
            if (Alive() > before) return frame;
        }
        return -1;
    }
};

TEST_F(SpawnerTest, TheIntervalIsCountedInFramesAndDefaultsToTen) {
    struct Case {
        int interval;
        int frames;
    };
    // Zero and negative intervals both fall back to ten frames, while 1 spawns on every frame.
    for (const Case& c : {Case{0, 10}, Case{-4, 10}, Case{3, 3}, Case{1, 1}}) {
        Spawner* spawner = Make(5, c.interval, 0);
        AddEnemies(2);  // three alive with the template
        // Three are alive out of five, so exactly two spawns fit: this one makes four, the next
        // makes five.
        EXPECT_EQ(FramesToNextSpawn(), c.frames) << c.interval;
        EXPECT_EQ(FramesToNextSpawn(), c.frames) << c.interval << ": the counter restarts at each spawn";
        EXPECT_EQ(FramesToNextSpawn(), -1) << "five alive: the population is full";
        // Destroyed objects leave at the end of a frame, hence the step below; without it the next
        // case would start with leftovers in its count.
        for (GameObject* o : GameObject::FindGameObjectsWithTag("Enemy")) Object::Destroy(o);
        Object::Destroy(spawner->gameObject());
        world.Step();
    }
}

TEST_F(SpawnerTest, AFullPopulationWaitsAndAGapFillsOnTheNextFrame) {
    Make(5, 0, 0);
    AddEnemies(4);
    // Twenty times the default interval of ten, so a spawner that ignored the limit would have
    // gone well past five.
    world.Step(200);
    EXPECT_EQ(Alive(), 5);
    Object::Destroy(GameObject::Find("Other"));
    world.Step();  // the destroy lands at the end of this frame
    EXPECT_EQ(Alive(), 4);
    world.Step();
    EXPECT_EQ(Alive(), 5) << "the counter kept growing while full";
}

TEST_F(SpawnerTest, ClonesGoTwentyAboveASquareAroundTheSpawnerUnturnedAndStretched) {
    // A limit of 1000 is out of reach in 300 frames, so with an interval of 1 nothing holds the
    // spawner back.
    Make(1000, 1, 3);
    world.Step(300);
    // The starting values lie outside the expected ranges, so the first clone replaces them.
    int minX = 99, maxX = -99, minZ = 99, maxZ = -99, minS = 99, maxS = -99;
    int clones = 0;
    for (GameObject* o : GameObject::FindGameObjectsWithTag("Enemy")) {
        if (o == original) continue;
        ++clones;
        const Vector3 at = o->transform()->position();
        const Vector3 scale = o->transform()->localScale();
        ASSERT_EQ(at.y, 20.0f);
        ASSERT_EQ(at.x, std::round(at.x)) << "whole offsets";
        ASSERT_EQ(at.z, std::round(at.z));
        ASSERT_EQ(o->transform()->rotation(), Quaternion::identity);
        ASSERT_EQ(scale.y, 2.0f) << "y and z take the template's x scale";
        ASSERT_EQ(scale.z, 2.0f);
        // Taking away the spawner's own 100 and 50 leaves the bare offset.
        minX = std::min(minX, static_cast<int>(at.x) - 100);
        maxX = std::max(maxX, static_cast<int>(at.x) - 100);
        minZ = std::min(minZ, static_cast<int>(at.z) - 50);
        maxZ = std::max(maxZ, static_cast<int>(at.z) - 50);
        minS = std::min(minS, static_cast<int>(scale.x));
        maxS = std::max(maxS, static_cast<int>(scale.x));
    }
    EXPECT_EQ(clones, 300) << "one a frame";
    // Offsets run from -radian up to but not including radian: for 3 that is -3 to 2. With 300
    // clones over six offsets and fifteen scales, missing an end of a range is very unlikely.
    EXPECT_EQ(minX, -3);
    EXPECT_EQ(maxX, 2);
    EXPECT_EQ(minZ, -3);
    EXPECT_EQ(maxZ, 2);
    EXPECT_EQ(minS, 5);
    EXPECT_EQ(maxS, 19);
}

TEST_F(SpawnerTest, ARadianOfZeroSpawnsRightAboveAndTheMarkerIsHidden) {
    Spawner* spawner = Make(2, 1, 0);
    // With an interval of 1, one frame both hides the marker and makes the first clone.
    world.Step();
    EXPECT_FALSE(spawner->GetComponent<MeshRenderer>()->enabled());
    GameObject* clone = nullptr;
    // Keeps the last object that is not the template, wherever the template stands in the list.
    for (GameObject* o : GameObject::FindGameObjectsWithTag("Enemy")) clone = o != original ? o : clone;
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->transform()->position(), Vector3(100, 20, 50));
}

TEST_F(SpawnerTest, WithoutATemplateItSaysSoOnce) {
    GameObject::Create("Spawner")->AddComponent<Spawner>();
    // Several frames, so a message repeated in each of them would be counted.
    world.Step(5);
    EXPECT_EQ(world.log().Count("Spawner on 'Spawner': no Objectman"), 1);
}

}  // namespace
}  // namespace combat_test
