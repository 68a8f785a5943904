// AddExplosionForce: falls off with distance, lifts with the upward modifier, stops at the radius.
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class ExplosionTest : public PhysicsTest {
protected:
    // Velocity of a 1 kg crate at position after one blast of 1000 N from the origin, radius 10.
    Vector3 PushAt(const Vector3& position, float upwardsModifier) {
        GameObject* crate = Box("Crate", position, Vector3::one);
        auto* body = Body(crate);
        world.Step(1);
        body->AddExplosionForce(1000, Vector3::zero, 10, upwardsModifier);
        world.Step(1);
        const Vector3 velocity = body->velocity();
        Object::Destroy(crate);
        world.Step(1);
        return velocity;
    }
};

TEST_F(ExplosionTest, ThePushFallsOffWithDistanceAndEndsAtTheRadius) {
    struct Case {
        float distance;
        float expectedSpeed;  // 1000 N × (1 − d / 10) over one 0.02 s step on 1 kg
    };
    const Case cases[] = {{2, 16.0f}, {5, 10.0f}, {8, 4.0f}, {12, 0.0f}};
    for (const Case& c : cases) {
        const Vector3 v = PushAt(Vector3(c.distance, 0, 0), 0);
        EXPECT_NEAR(v.magnitude(), c.expectedSpeed, 1e-3f) << "at " << c.distance << " m";
        if (c.expectedSpeed > 0) {
            EXPECT_NEAR(v.normalized().x, 1.0f, 1e-4f) << "away from the blast";
        }
    }
}

TEST_F(ExplosionTest, TheUpwardModifierLifts) {
    const Vector3 level = PushAt(Vector3(5, 0, 0), 0);
    const Vector3 lifted = PushAt(Vector3(5, 0, 0), 3);
    EXPECT_NEAR(level.y, 0.0f, 1e-4f);
    EXPECT_GT(lifted.y, 0.0f);
    // The push comes from 3 m below the blast: along (5, 3, 0).
    EXPECT_NEAR(lifted.y / lifted.x, 3.0f / 5.0f, 1e-3f);
}

TEST_F(ExplosionTest, OverlapAndBlastTogetherLeaveTheFarBodiesAlone) {
    // As a blast does it: every collider in range is pushed, what is out of range keeps still.
    std::vector<Rigidbody*> bodies;
    for (float x : {3.0f, 6.0f, 30.0f}) bodies.push_back(Body(Box("Crate", Vector3(x, 0, 0), Vector3::one)));
    world.Step(1);
    for (Collider* c : Physics::OverlapSphere(Vector3::zero, 10)) {
        if (Rigidbody* body = c->attachedRigidbody()) body->AddExplosionForce(1000, Vector3::zero, 10, 3);
    }
    world.Step(1);
    EXPECT_GT(bodies[0]->velocity().magnitude(), bodies[1]->velocity().magnitude());
    EXPECT_GT(bodies[1]->velocity().magnitude(), 0.0f);
    EXPECT_EQ(bodies[2]->velocity(), Vector3::zero);
}

}  // namespace
}  // namespace physics_test
