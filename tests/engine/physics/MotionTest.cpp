// Bodies follow the fixed steps: gravity, set velocities, forces, and transforms moved by hand.
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using testing_support::TestWorld;

TEST(Motion, FallsAlongTheFixedStepTrajectoryUnderTheRealFrameLoop) {
    TestWorld w;  // 1/60 s frames: some frames run no fixed step, some run one
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition(Vector3(0, 100, 0));
    ball->AddComponent<SphereCollider>();
    auto* body = ball->AddComponent<Rigidbody>();
    w.Step(90);
    // Semi-implicit Euler per 0.02 s step: v += g dt, then y += v dt.
    const int n = static_cast<int>(std::lround(w.engine().clock().fixedTime / 0.02));
    ASSERT_EQ(n, 75);
    const float dt = 0.02f;
    EXPECT_NEAR(ball->transform()->position().y, 100.0f - 9.81f * dt * dt * n * (n + 1) / 2.0f, 2e-3f);
    EXPECT_NEAR(body->velocity().y, -9.81f * dt * n, 1e-3f);
}

class MotionTest : public PhysicsTest {};

TEST_F(MotionTest, AVelocitySetEveryStepMovesExactlySpeedTimesTheStep) {
    for (float speed : {1.0f, 120.0f, 800.0f}) {
        GameObject* jet = Box("Jet", Vector3(0, 50, 0), Vector3(10, 3, 12));
        Body(jet)->mass = 30;
        jet->AddComponent<Driver>()->velocity = Vector3(0, 0, speed);
        world.Step(1);  // the first step starts the driver
        for (int step = 0; step < 5; ++step) {
            const float before = At(jet).z;
            world.Step(1);
            EXPECT_NEAR(At(jet).z - before, speed * 0.02f, speed * 1e-6f + 1e-5f) << "speed " << speed;
        }
        EXPECT_FLOAT_EQ(At(jet).y, 50.0f);
        Object::Destroy(jet);
        world.Step(1);
    }
}

TEST_F(MotionTest, WithoutGravityOrForcesABodyStaysPut) {
    GameObject* box = Box("Box", Vector3(3, 4, 5), Vector3::one);
    auto* body = Body(box);
    world.Step(250);
    EXPECT_EQ(At(box), Vector3(3, 4, 5));
    EXPECT_EQ(body->velocity(), Vector3::zero);
}

TEST_F(MotionTest, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one step for 10 units on a 2 kg body
    };
    const Case cases[] = {{ForceMode::Force, 10.0f / 2.0f * 0.02f},
                          {ForceMode::Acceleration, 10.0f * 0.02f},
                          {ForceMode::Impulse, 10.0f / 2.0f},
                          {ForceMode::VelocityChange, 10.0f}};
    for (const Case& c : cases) {
        GameObject* box = Box("Box", Vector3::zero, Vector3::one);
        auto* body = Body(box);
        body->mass = 2;
        world.Step(1);
        body->AddForce(Vector3(10, 0, 0), c.mode);
        world.Step(1);
        EXPECT_NEAR(body->velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        world.Step(1);  // a force lasts one step; the rest keep their velocity
        EXPECT_NEAR(body->velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        Object::Destroy(box);
        world.Step(1);
    }
}

TEST_F(MotionTest, TorqueSpinsAboutItsAxis) {
    GameObject* box = Box("Box", Vector3::zero, Vector3::one);
    auto* body = Body(box);
    world.Step(1);
    body->AddTorque(Vector3(0, 5, 0), ForceMode::Impulse);
    world.Step(10);
    EXPECT_GT(body->angularVelocity().y, 1.0f);
    EXPECT_NEAR(body->angularVelocity().x, 0.0f, 1e-4f);
    EXPECT_GT(Quaternion::Angle(box->transform()->rotation(), Quaternion::identity), 5.0f);
}

TEST_F(MotionTest, MovingOrTurningTheTransformMovesTheBody) {
    GameObject* box = Box("Box", Vector3::zero, Vector3::one);
    auto* body = Body(box);
    body->SetVelocity(Vector3(1, 0, 0));
    world.Step(10);
    box->transform()->SetPosition(Vector3(0, 0, 100));
    box->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    world.Step(1);
    EXPECT_NEAR(At(box).x, 0.02f, 1e-4f);  // from the new place, keeping its velocity
    EXPECT_NEAR(At(box).z, 100.0f, 1e-4f);
    EXPECT_LT(Quaternion::Angle(box->transform()->rotation(), Quaternion::Euler(0, 90, 0)), 0.01f);
    // The body is where the transform says: a ray finds it there.
    auto hit = Physics::Raycast(Vector3(0.02f, 10, 100), Vector3::down);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject(), box);
}

TEST_F(MotionTest, KinematicBodiesIgnoreGravityAndFollowTheirTransform) {
    GameObject* lift = Box("Lift", Vector3::zero, Vector3(4, 1, 4));
    auto* body = Body(lift, true);
    body->isKinematic = true;
    world.Step(20);
    EXPECT_EQ(At(lift), Vector3::zero);
    lift->transform()->SetPosition(Vector3(0, 2, 0));
    world.Step(1);
    EXPECT_EQ(At(lift), Vector3(0, 2, 0));
    body->isKinematic = false;  // fields are read every step
    world.Step(10);
    EXPECT_LT(At(lift).y, 1.99f);
}

TEST_F(MotionTest, ActivationDeactivationAndDestroyAddAndRemoveBodies) {
    PhysicsSystem& physics = PhysicsSystem::Instance();
    GameObject* box = Box("Box", Vector3(0, 10, 0), Vector3::one);
    auto* body = Body(box, true);
    world.Step(1);
    ASSERT_TRUE(body->isSimulated());
    EXPECT_EQ(physics.bodyCount(), 1u);
    box->SetActive(false);
    EXPECT_FALSE(body->isSimulated());
    const float y = At(box).y;
    world.Step(20);
    EXPECT_EQ(At(box).y, y);  // out of the world: no fall
    box->SetActive(true);
    world.Step(20);
    EXPECT_LT(At(box).y, y);
    EXPECT_EQ(physics.colliderCount(), 1u);
    Object::Destroy(box);
    world.Step(1);
    EXPECT_EQ(physics.bodyCount(), 0u);
    EXPECT_EQ(physics.colliderCount(), 0u);
}

TEST_F(MotionTest, ACopyMadeByInstantiateJoinsWithTheOriginalsFields) {
    GameObject* original = Box("Shell", Vector3::zero, Vector3::one);
    auto* body = Body(original);
    body->mass = 4;
    body->SetVelocity(Vector3(0, 0, 5));
    world.Step(1);
    GameObject* copy = Object::Instantiate(original, Vector3(10, 0, 0), Quaternion::identity);
    auto* copied = copy->GetComponent<Rigidbody>();
    copied->SetVelocity(body->velocity());  // as a wreck takes the aircraft's velocity
    world.Step(50);
    EXPECT_FLOAT_EQ(copied->mass, 4.0f);
    EXPECT_TRUE(copied->isSimulated());
    EXPECT_NEAR(At(copy).x, 10.0f, 1e-4f);
    EXPECT_NEAR(At(copy).z, 5.0f, 1e-3f);
    EXPECT_EQ(PhysicsSystem::Instance().bodyCount(), 2u);
}

TEST_F(MotionTest, ChildCollidersMoveWithTheirBody) {
    GameObject* jet = Object("Jet", Vector3::zero);
    Body(jet)->SetVelocity(Vector3(0, 0, 10));
    GameObject* wing = Box("Wing", Vector3(5, 0, 0), Vector3(4, 0.5f, 2));
    wing->transform()->SetParent(jet->transform());
    world.Step(50);  // one second: 10 m forward
    EXPECT_NEAR(At(jet).z, 10.0f, 1e-3f);
    auto hit = Physics::Raycast(Vector3(5, 10, 10), Vector3::down);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject(), wing);
    EXPECT_EQ(hit->collider->attachedRigidbody(), jet->GetComponent<Rigidbody>());
    EXPECT_NEAR(hit->distance, 9.75f, 1e-3f);
}

// Still colliders and bodies join in turns, then some of the still ones go (each taking the last
// object's place in Bullet's list) and one floor is moved by a script: every crate still falls,
// lands on its own floor and rests there, and the moved floor is found where it is now.
TEST_F(MotionTest, BodiesAmongStillCollidersThatGoStillFallAndLand) {
    struct Case {
        const char* name;
        std::vector<int> gone;  // pillars destroyed, by the order they joined
    };
    const std::vector<Case> cases = {
        {"none", {}}, {"the first", {0}}, {"the last", {5}}, {"every other", {0, 2, 4}}, {"all", {5, 0, 3, 1, 4, 2}}};
    for (const Case& c : cases) {
        std::vector<GameObject*> pillars, floors, crates;
        for (int i = 0; i < 6; ++i) {
            const float x = 10.0f * static_cast<float>(i);
            pillars.push_back(Box("Pillar", Vector3(x, 0, 50), Vector3(1, 20, 1)));
            floors.push_back(Box("Floor", Vector3(x, 0, 0), Vector3(4, 1, 4)));
            GameObject* crate = Box("Crate", Vector3(x, 3, 0), Vector3::one);
            Body(crate, true);
            crates.push_back(crate);
        }
        world.Step(1);
        for (int i : c.gone) {
            Object::Destroy(pillars[static_cast<std::size_t>(i)]);
            pillars[static_cast<std::size_t>(i)] = nullptr;
        }
        floors[2]->transform()->SetPosition(Vector3(20, -1, 0));
        world.Step(100);
        for (std::size_t i = 0; i < crates.size(); ++i) {
            const float floorTop = i == 2 ? -0.5f : 0.5f;
            EXPECT_NEAR(At(crates[i]).y, floorTop + 0.5f, 0.05f) << c.name << ", crate " << i;
            EXPECT_EQ(Log(crates[i]).Count("Hit Floor"), 1) << c.name << ", crate " << i;
        }
        const auto hit = Physics::Raycast(Vector3(20, 10, 1.5f), Vector3::down);
        ASSERT_TRUE(hit) << c.name;
        EXPECT_EQ(hit->collider->gameObject(), floors[2]) << c.name;
        EXPECT_NEAR(hit->distance, 10.5f, 1e-3f) << c.name;
        for (GameObject* o : pillars) {
            if (o) Object::Destroy(o);
        }
        for (GameObject* o : floors) Object::Destroy(o);
        for (GameObject* o : crates) Object::Destroy(o);
        world.Step(1);
    }
}

}  // namespace
}  // namespace physics_test
