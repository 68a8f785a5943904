// Gun emplacements in the engine's frame loop, with the run's random numbers seeded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/flight/AILook.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Time;
using engine::Vector3;
using game::AILook;
using testing_support::TestWorld;

// The object is complete before the next frame, so a gunner never sees it without its tag or
// place.
GameObject* Tagged(const std::string& name, const std::string& tag, const Vector3& position) {
    GameObject* o = GameObject::Create(name);
    o->SetTag(tag);
    o->transform()->SetPosition(position);
    return o;
}

class AIGunnerTest : public testing::Test {
protected:
    TestWorld world;

    // The gunner stays at the origin, so a target's position is also its direction and its length
    // the distance. The tags are filled in before any frame runs.
    static AILook* Gunner(std::vector<std::string> tags) {
        auto* look = GameObject::Create("Flak")->AddComponent<AILook>();
        look->TargetTag = std::move(tags);
        return look;
    }
    // Covers the three tags used in these tests. The objects only leave at the end of a frame, so
    // callers step once afterwards.
    static void Clear() {
        for (const char* tag : {"Enemy", "Player", "Friend"}) {
            for (GameObject* o : GameObject::FindGameObjectsWithTag(tag)) engine::Object::Destroy(o);
        }
        for (AILook* look : engine::Object::FindObjectsOfType<AILook>()) engine::Object::Destroy(look->gameObject());
    }
};

// Tags are gone through in order, and each tag that has objects overrides the pick of the one
// before. With {"Enemy", "Player"}, E10 at 10 loses to P50 at 50, which in turn beats P100 at 100.
TEST_F(AIGunnerTest, TakesTheNearestOfTheLastTagThatHasAny) {
    struct Object {
        const char* name;
        const char* tag;
        Vector3 position;
    };
    struct Case {
        const char* name;
        std::vector<std::string> tags;
        std::vector<Object> objects;
        const char* target;  // nullptr: none
    };
    const Case cases[] = {
        {"the last tag wins over a nearer earlier one",
         {"Enemy", "Player"},
         {{"E10", "Enemy", {10, 0, 0}}, {"P100", "Player", {0, 0, 100}}, {"P50", "Player", {0, 50, 0}}},
         "P50"},
        {"a last tag with none leaves the earlier pick",
         {"Enemy", "Player"},
         {{"E30", "Enemy", {30, 0, 0}}, {"E20", "Enemy", {0, 0, -20}}},
         "E20"},
        {"order of tags decides",
         {"Player", "Enemy"},
         {{"E90", "Enemy", {90, 0, 0}}, {"P5", "Player", {0, 0, 5}}},
         "E90"},
        {"untagged and unhunted objects are ignored", {"Enemy"}, {{"F1", "Friend", {1, 0, 0}}}, nullptr},
        {"nothing to hunt", {"Enemy"}, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Object& o : c.objects) Tagged(o.name, o.tag, o.position);
        AILook* look = Gunner(c.tags);
        world.Step(1);
        if (c.target) {
            ASSERT_TRUE(look->target);
            EXPECT_EQ(look->target->name(), c.target);
            // The time of taking is recorded here; the three-second hold is measured from it.
            EXPECT_FLOAT_EQ(look->timeAIattack, Time::time());
        } else {
            EXPECT_FALSE(look->target);
        }
        Clear();
        world.Step(1);
    }
}

TEST_F(AIGunnerTest, ReTargetsEveryThreeSeconds) {
    Tagged("Far", "Enemy", Vector3(0, 0, 100));
    AILook* look = Gunner({"Enemy"});
    world.Step(1);
    ASSERT_TRUE(look->target);
    const float taken = look->timeAIattack;
    // Nearer than Far, yet it must not be taken while the hold on Far lasts.
    Tagged("Near", "Enemy", Vector3(0, 0, 20));
    // Held until three seconds have passed since it was taken, then dropped and picked again.
    while (look->target && look->target->name() == "Far") {
        // Also keeps the loop from running forever if the target is never dropped.
        ASSERT_LT(Time::time(), taken + 3.1f);
        world.Step(1);
    }
    // The loop may end on a frame in which the target was dropped and nothing picked yet; this
    // frame leaves room for the new pick.
    world.Step(1);
    ASSERT_TRUE(look->target);
    EXPECT_EQ(look->target->name(), "Near");
    EXPECT_GT(look->timeAIattack, taken + 3.0f);
    // The drop comes on the first frame past three seconds and the pick at most one frame later,
    // so two frames plus half a frame of slack: 3.042 s at most.
    EXPECT_LT(look->timeAIattack, taken + 3.0f + 2.5f / 60.0f);

    // A removed target is replaced at once.
    engine::Object::Destroy(look->target.get());
    // Near leaves at the end of the first of these frames, and only Far remains to be picked.
    world.Step(2);
    ASSERT_TRUE(look->target);
    EXPECT_EQ(look->target->name(), "Far");
}

// Dying is at 20 and Far at 100, so distance alone would choose Dying; only skipping it gives Far.
TEST_F(AIGunnerTest, SkipsATargetThatIsBeingDestroyed) {
    struct Case {
        const char* when;
        bool heldBefore;  // the gunner already has the dying object in its sights
    };
    for (const Case& c : {Case{"picking", false}, Case{"holding it", true}}) {
        SCOPED_TRACE(c.when);
        GameObject* dying = Tagged("Dying", "Enemy", Vector3(0, 0, 20));
        Tagged("Far", "Enemy", Vector3(0, 0, 100));
        AILook* look = Gunner({"Enemy"});
        if (c.heldBefore) {
            world.Step(1);
            ASSERT_TRUE(look->target);
            ASSERT_EQ(look->target->name(), "Dying");
        }
        engine::Object::Destroy(dying);  // gone at the end of the next frame, after the gunner's turn
        // In this single frame a gunner that holds Dying has to let go of it and take Far as well.
        world.Step(1);
        ASSERT_TRUE(look->target);
        EXPECT_EQ(look->target->name(), "Far");
        Clear();
        world.Step(1);
    }
}

TEST_F(AIGunnerTest, TurnsTowardItsTarget) {
    struct Case {
        Vector3 position;
    };
    const Case cases[] = {{{100, 0, 0}}, {{0, 50, 50}}, {{-30, -10, -80}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.position));
        Tagged("Jet", "Enemy", c.position);
        AILook* look = Gunner({"Enemy"});
        // Long enough to finish the turn, but short of the three seconds after which the target
        // would be dropped.
        world.StepSeconds(2.5);
        // Both vectors have length one, so 0.999 allows an angle of about 2.6 degrees.
        EXPECT_GT(Vector3::Dot(look->transform()->forward(), c.position.normalized()), 0.999f);
        Clear();
        world.Step(1);
    }
}

}  // namespace
