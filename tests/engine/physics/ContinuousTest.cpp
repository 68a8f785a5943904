// A small fast body against a thin wall: continuous detection stops it, discrete lets it through.
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class ContinuousTest : public PhysicsTest {};

TEST_F(ContinuousTest, ABulletAt800MetresPerSecondAndAThinWall) {
    struct Case {
        CollisionDetectionMode mode;
        bool stopped;
    };
    // At 800 m/s a step is 16 m: a 0.2 m wall lies between two discrete positions.
    const Case cases[] = {{CollisionDetectionMode::ContinuousDynamic, true},
                          {CollisionDetectionMode::Continuous, true},
                          {CollisionDetectionMode::Discrete, false}};
    for (const Case& c : cases) {
        GameObject* wall = Box("Wall", Vector3(0, 0, 50), Vector3(20, 20, 0.2f));
        GameObject* bullet = Ball("Bullet", Vector3(0, 0, 0), 0.05f);
        auto* body = Body(bullet);
        body->mass = 0.02f;
        body->collisionDetectionMode = c.mode;
        body->SetVelocity(Vector3(0, 0, 800));
        world.Step(10);
        const char* mode = c.mode == CollisionDetectionMode::Discrete ? "discrete" : "continuous";
        if (c.stopped) {
            EXPECT_LT(At(bullet).z, 50.0f) << mode;
            EXPECT_EQ(Log(bullet).Count("Hit Wall"), 1) << mode;
            EXPECT_EQ(Log(wall).Count("Hit Bullet"), 1) << mode;
        } else {
            EXPECT_GT(At(bullet).z, 100.0f) << mode;
            EXPECT_TRUE(Log(bullet).lines.empty()) << mode;
            EXPECT_TRUE(Log(wall).lines.empty()) << mode;
        }
        Object::Destroy(wall);
        Object::Destroy(bullet);
        world.Step(1);
    }
}

TEST_F(ContinuousTest, TheCollisionTellsTheImpact) {
    GameObject* wall = Box("Wall", Vector3(0, 0, 50), Vector3(20, 20, 0.2f));
    GameObject* bullet = Ball("Bullet", Vector3(0, 0, 0), 0.05f);
    auto* body = Body(bullet);
    body->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
    body->SetVelocity(Vector3(0, 0, 800));
    struct Probe : Behaviour {
        void OnCollisionEnter(const Collision& c) override { seen.push_back(c); }
        std::vector<Collision> seen;
    };
    auto* probe = bullet->AddComponent<Probe>();
    world.Step(10);
    ASSERT_EQ(probe->seen.size(), 1u);
    const Collision& hit = probe->seen[0];
    EXPECT_EQ(hit.gameObject, wall);
    EXPECT_EQ(hit.collider, wall->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.relativeVelocity.z, 800.0f, 1.0f);
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_NEAR(hit.contacts[0].point.z, 49.9f, 0.1f);
    EXPECT_NEAR(hit.contacts[0].normal.z, -1.0f, 1e-3f);  // from the wall toward the bullet
}

}  // namespace
}  // namespace physics_test
