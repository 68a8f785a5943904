// Small fast bodies with continuous detection: they stop at thin walls that discrete ones pass, and
// fly, hit, push and get found like any body.
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/physics/TerrainCollider.h"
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

// Steps that end with the centre exactly on a thick wall's face, or just short of it: a ray from a
// point on a face finds nothing, so the body must stop before it comes to rest there.
TEST_F(ContinuousTest, AStepEndingOnAFaceStillHitsIt) {
    struct Case {
        float speed;  // metres per second; a step is 0.02 s
        float radius;
    };
    const Case cases[] = {{50.0f, 0.2f}, {45.0f, 0.2f}, {50.0f, 0.05f}, {49.0f, 0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " m/s, radius " << c.radius);
        GameObject* wall = Box("Wall", Vector3(0, 0, 10), Vector3(10, 10, 2));  // face at z 9
        GameObject* bullet = Ball("Bullet", Vector3(0, 0, 0), c.radius);
        auto* body = Body(bullet);
        body->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
        body->SetVelocity(Vector3(0, 0, c.speed));
        world.Step(20);
        EXPECT_EQ(Log(wall).Count("Hit Bullet"), 1);
        EXPECT_EQ(Log(bullet).Count("Hit Wall"), 1);
        EXPECT_LT(At(bullet).z, 9.0f) << "stopped in front of the face, not inside the wall";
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

// Fast small continuous bodies are moved by the engine's own stepper, out of Bullet's dynamics world;
// these pin down that they move, collide, push and get found as Bullet's bodies do.
namespace physics_test {
namespace {

// Pushes its body with a steady force before every step.
class Thruster : public Behaviour {
public:
    void FixedUpdate() override { GetComponent<Rigidbody>()->AddForce(force); }
    Vector3 force;
};

class FastBulletTest : public PhysicsTest {
protected:
    static Rigidbody* Bullet(GameObject* o, bool continuous, const Vector3& velocity, bool gravity = false) {
        auto* body = Body(o, gravity);
        body->mass = 0.05f;
        body->collisionDetectionMode =
            continuous ? CollisionDetectionMode::ContinuousDynamic : CollisionDetectionMode::Discrete;
        body->SetVelocity(velocity);
        return body;
    }
};

TEST_F(FastBulletTest, InOpenAirItFliesTheTrajectoryOfADiscreteBody) {
    struct Case {
        const char* what;
        Vector3 velocity;
        bool gravity;
        float drag;
        Vector3 force;
        Vector3 worldGravity;
        Vector3 spin;
    };
    const Case cases[] = {
        {"level shot under gravity", Vector3(0, 0, 800), true, 0, Vector3::zero, Vector3(0, -9.81f, 0), {}},
        {"with drag", Vector3(300, 100, 0), true, 0.5f, Vector3::zero, Vector3(0, -9.81f, 0), {}},
        {"with a force", Vector3(0, 0, 200), false, 0, Vector3(0.5f, 0, 2), Vector3(0, -9.81f, 0), {}},
        {"in changed gravity", Vector3(0, 0, 400), true, 0, Vector3::zero, Vector3(0, -30, 0), {}},
        {"spinning", Vector3(0, 0, 600), true, 0, Vector3::zero, Vector3(0, -9.81f, 0), Vector3(0, 0, 20)},
    };
    for (const Case& c : cases) {
        Physics::SetGravity(c.worldGravity);
        Rigidbody* bodies[2];
        for (bool continuous : {true, false}) {
            GameObject* o = Ball(continuous ? "Fast" : "Plain", Vector3(continuous ? 0.0f : 500.0f, 1000, 0), 0.05f);
            Rigidbody* body = Bullet(o, continuous, c.velocity, c.gravity);
            body->drag = c.drag;
            body->SetAngularVelocity(c.spin);
            o->AddComponent<Thruster>()->force = c.force;
            bodies[continuous ? 0 : 1] = body;
        }
        world.Step(1);
        EXPECT_EQ(PhysicsSystem::Instance().raySteppedCount(), 1u) << c.what;
        world.Step(39);
        const Vector3 offset(500, 0, 0);
        const float tolerance = 1e-4f * c.velocity.magnitude();
        EXPECT_LT(Vector3::Distance(bodies[0]->position() + offset, bodies[1]->position()), tolerance) << c.what;
        EXPECT_LT(Vector3::Distance(bodies[0]->velocity(), bodies[1]->velocity()), tolerance) << c.what;
        EXPECT_LT(Quaternion::Angle(bodies[0]->rotation(), bodies[1]->rotation()), 0.01f) << c.what;
        EXPECT_EQ(Quaternion::Angle(bodies[0]->rotation(), Quaternion::identity) > 1.0f, c.spin.z > 0) << c.what;
        EXPECT_GT(Vector3::Distance(bodies[0]->position(), Vector3(0, 1000, 0)), 10.0f) << c.what;
        EXPECT_TRUE(Log(bodies[0]->gameObject()).lines.empty()) << c.what;
        for (Rigidbody* body : bodies) Object::Destroy(body->gameObject());
        world.Step(1);
    }
    Physics::SetGravity(Vector3(0, -9.81f, 0));
}

// Where its object was when it first collided.
class HitPoint : public Behaviour {
public:
    void OnCollisionEnter(const Collision&) override {
        if (!hit) at = transform()->position();
        hit = true;
    }
    bool hit = false;
    Vector3 at;
};

// Shots skimming bumpy ground (some just over its peaks, some along its tiles' edges) hit it where a
// ray along their paths meets it, stopping short of that point, and fly on where the ray finds nothing.
TEST_F(FastBulletTest, ShotsSkimmingBumpyGroundHitItWhereARayMeetsIt) {
    Random::InitState(5);
    constexpr int kSide = 65;  // four 16-cell tiles a side, 4 m cells
    constexpr float kCell = 4;
    auto* ground = Object("Ground", Vector3::zero)->AddComponent<TerrainCollider>();
    ground->resolution = kSide;
    ground->size = Vector3(kCell * (kSide - 1), 1, kCell * (kSide - 1));
    std::vector<Vector3> peaks;  // some on the samples tiles share
    for (int z = 0; z < kSide; ++z) {
        for (int x = 0; x < kSide; ++x) {
            const bool peak = (x % 9 == 4 && z % 7 == 3) || (x == 32 && z % 8 == 4) || (z == 48 && x % 8 == 4);
            const float h =
                10 + 3 * std::sin(x * 0.4f) * std::cos(z * 0.3f) + (peak ? 6.0f : 0.0f) + Random::Range(0.0f, 0.5f);
            ground->heights.push_back(h);
            if (peak) peaks.emplace_back(x * kCell, h, z * kCell);
        }
    }
    constexpr float kFlight = 160.0f;  // ten steps
    // Within a shot's size of a peak's top, its short rays and one long ray may tell touching from
    // missing apart (Bullet's triangle tests): shots passing that close to one are left out.
    auto grazes = [&](const Vector3& from, const Vector3& direction) {
        for (const Vector3& peak : peaks) {
            const Vector3 nearest = from + direction * std::clamp(Vector3::Dot(peak - from, direction), 0.0f, kFlight);
            if (std::hypot(nearest.x - peak.x, nearest.z - peak.z) < kCell && std::fabs(nearest.y - peak.y) < 0.1f) {
                return true;
            }
        }
        return false;
    };
    int hits = 0, misses = 0;
    for (int i = 0; i < 240; ++i) {
        Vector3 start, direction;
        if (i % 2 == 0) {  // level with a peak's top, give or take half a metre, from 30 m before it
            const Vector3 peak = peaks[static_cast<std::size_t>(Random::Range(0, static_cast<int>(peaks.size())))];
            direction = Vector3(Random::Range(-0.02f, 0.02f), 0, 1).normalized();
            start = peak + Vector3(0, Random::Range(-0.5f, 0.5f), 0) - direction * 30.0f;
        } else {
            const bool alongEdge = i % 4 == 1;
            start = Vector3(alongEdge ? 64.0f : Random::Range(20.0f, 236.0f), Random::Range(8.0f, 20.0f),
                            Random::Range(20.0f, 60.0f));
            direction =
                Vector3(alongEdge ? 0.0f : Random::Range(-0.3f, 0.3f), Random::Range(-0.08f, 0.01f), 1).normalized();
        }
        const auto ray = Physics::Raycast(start, direction, kFlight + 20);
        if (ray && std::fabs(ray->distance - kFlight) < 20) continue;  // ends too near the last step's end
        if (grazes(start, direction)) continue;
        const auto below = Physics::Raycast(Vector3(start.x, 100, start.z), Vector3::down, 200);
        if (!below || below->point.y > start.y - 0.2f) continue;  // starts in the ground
        GameObject* shot = Ball("Shot", start, 0.05f);
        Bullet(shot, true, direction * 800.0f);
        auto* first = shot->AddComponent<HitPoint>();
        world.Step(10);
        const bool hit = first->hit;  // sliding on after it, it may touch the ground again
        EXPECT_EQ(hit, ray.has_value()) << "shot " << i;
        if (hit && ray) {
            ++hits;
            EXPECT_LE(Vector3::Dot(first->at - start, direction), ray->distance + 0.01f) << "shot " << i;
        } else if (!hit) {
            ++misses;
        }
        Object::Destroy(shot);
        world.Step(1);
    }
    EXPECT_GT(hits, 40);
    EXPECT_GT(misses, 40);
}

// Whatever a script does to a shot between steps counts as it would for a body Bullet steps: a
// twin stepped by Bullet, given the same, flies the same path, and rays find the shot where it is.
TEST_F(FastBulletTest, WhatIsDoneToItBetweenStepsActsAsOnABodyBulletSteps) {
    struct Case {
        const char* what;
        std::function<void(Rigidbody&)> act;
        bool staysRayStepped = true;
    };
    const Case cases[] = {
        {"nothing", [](Rigidbody&) {}},
        {"found by a ray, then slowed",
         [](Rigidbody& b) {
             Physics::Raycast(b.position() + Vector3(0, 1, 0), Vector3::down, 2);
             b.SetVelocity(Vector3(0, 0, 0.5f));
         },
         false},
        {"its velocity read", [](Rigidbody& b) { EXPECT_GT(b.velocity().z, 700.0f); }},
        {"its velocity set", [](Rigidbody& b) { b.SetVelocity(Vector3(100, 50, 600)); }},
        {"an impulse", [](Rigidbody& b) { b.AddForce(Vector3(0, 2, 0), ForceMode::Impulse); }},
        {"a velocity change", [](Rigidbody& b) { b.AddForce(Vector3(0, 0, -100), ForceMode::VelocityChange); }},
        {"a force for a step", [](Rigidbody& b) { b.AddForce(Vector3(3, 0, 0)); }},
        {"a spin", [](Rigidbody& b) { b.SetAngularVelocity(Vector3(0, 5, 0)); }},
        {"drag", [](Rigidbody& b) { b.drag = 0.3f; }},
        {"gravity off", [](Rigidbody& b) { b.useGravity = false; }},
        {"moved", [](Rigidbody& b) { b.transform()->SetPosition(b.position() + Vector3(0, 20, 0)); }},
        {"its mass changed", [](Rigidbody& b) { b.mass = 0.1f; }},
    };
    for (const Case& c : cases) {
        Rigidbody* bodies[2];
        for (bool continuous : {true, false}) {
            GameObject* o = Ball(continuous ? "Fast" : "Plain", Vector3(continuous ? 0.0f : 500.0f, 1000, 0), 0.05f);
            bodies[continuous ? 0 : 1] = Bullet(o, continuous, Vector3(0, 0, 800), true);
        }
        world.Step(5);
        ASSERT_EQ(PhysicsSystem::Instance().raySteppedCount(), 1u) << c.what;
        for (Rigidbody* body : bodies) c.act(*body);
        world.Step(20);
        EXPECT_EQ(PhysicsSystem::Instance().raySteppedCount(), c.staysRayStepped ? 1u : 0u) << c.what;
        const Vector3 offset(500, 0, 0);
        EXPECT_LT(Vector3::Distance(bodies[0]->position() + offset, bodies[1]->position()), 0.08f) << c.what;
        EXPECT_LT(Vector3::Distance(bodies[0]->velocity(), bodies[1]->velocity()), 0.08f) << c.what;
        const Vector3 at = bodies[0]->position();
        const std::vector<Collider*> found = Physics::OverlapSphere(at + Vector3(0.1f, 0, 0), 0.1f);
        ASSERT_EQ(found.size(), 1u) << c.what;
        EXPECT_EQ(found[0]->gameObject(), bodies[0]->gameObject()) << c.what;
        const auto hit = Physics::Raycast(at + Vector3(0, 10, 0), Vector3::down, 20);
        ASSERT_TRUE(hit) << c.what;
        EXPECT_EQ(hit->collider->gameObject(), bodies[0]->gameObject()) << c.what;
        EXPECT_NEAR(hit->distance, 9.95f, 1e-3f) << c.what;
        for (Rigidbody* body : bodies) Object::Destroy(body->gameObject());
        world.Step(1);
    }
}

// A shot whose object has a parent is written by the write-back; one given a trigger in flight goes
// back to Bullet, its trigger where the shot is.
TEST_F(FastBulletTest, AChildShotAndOneGivenATriggerInFlightAreWhereTheirPathsTookThem) {
    GameObject* holder = Object("Holder", Vector3(0, 1000, 0));
    GameObject* child = Ball("Child", Vector3(0, 1000, 0), 0.05f);
    child->transform()->SetParent(holder->transform());
    Bullet(child, true, Vector3(0, 0, 800));
    GameObject* shot = Ball("Shot", Vector3(100, 1000, 0), 0.05f);
    Rigidbody* body = Bullet(shot, true, Vector3(0, 0, 800));
    world.Step(10);
    ASSERT_EQ(PhysicsSystem::Instance().raySteppedCount(), 2u);
    EXPECT_NEAR(At(child).z, 160.0f, 1e-2f);
    EXPECT_NEAR(At(shot).z, 160.0f, 1e-2f);
    auto* trigger = shot->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    const std::vector<Collider*> found = Physics::OverlapSphere(At(shot), 0.2f);
    EXPECT_NE(std::find(found.begin(), found.end(), trigger), found.end());
    world.Step(1);
    EXPECT_EQ(PhysicsSystem::Instance().raySteppedCount(), 1u);
    EXPECT_NEAR(At(shot).z, 176.0f, 1e-2f);
    EXPECT_NEAR(body->velocity().z, 800.0f, 1e-2f);
    EXPECT_NEAR(At(child).z, 176.0f, 1e-2f);
}

// Slows a body when something leaves its object's trigger.
class SlowOnExit : public Behaviour {
public:
    void OnTriggerExit(Collider&) override { body->SetVelocity(Vector3(0, 0, 1)); }
    Rigidbody* body = nullptr;
};

// What changes while the step reads its bodies counts in that step: a shot whose collider became a
// trigger is one from then on, and a shot a script slows (woken by a body rejected then) goes back
// to Bullet at once.
TEST_F(FastBulletTest, ChangesMadeWhileTheStepReadsItsBodiesCountInThatStep) {
    {
        GameObject* shot = Ball("Shot", Vector3::zero, 0.05f);
        Bullet(shot, true, Vector3(0, 0, 800));
        GameObject* wall = Box("Wall", Vector3(0, 0, 60), Vector3(20, 20, 20));
        world.Step(3);
        ASSERT_EQ(PhysicsSystem::Instance().raySteppedCount(), 1u);
        shot->GetComponent<SphereCollider>()->isTrigger = true;
        world.Step(1);
        EXPECT_EQ(PhysicsSystem::Instance().raySteppedCount(), 0u);
        EXPECT_EQ(Log(shot).Count("Hit Wall"), 0);  // a trigger stops at nothing
        Object::Destroy(shot);
        Object::Destroy(wall);
        world.Step(1);
    }
    {
        GameObject* shot = Ball("Shot", Vector3(0, 100, 0), 0.05f);
        Rigidbody* body = Bullet(shot, true, Vector3(0, 0, 800));
        GameObject* zone = Box("Zone", Vector3(500, 0, 0), Vector3(50, 50, 50), true);
        zone->AddComponent<SlowOnExit>()->body = body;
        GameObject* crate = Box("Crate", Vector3(500, 0, 0), Vector3::one);
        Rigidbody* crateBody = Body(crate);
        world.Step(3);
        ASSERT_EQ(PhysicsSystem::Instance().raySteppedCount(), 1u);
        crateBody->mass = std::nanf("");
        world.Step(1);
        EXPECT_EQ(Log(zone).lines, (std::vector<std::string>{"Enter Crate", "Exit Crate"}));
        EXPECT_EQ(PhysicsSystem::Instance().raySteppedCount(), 0u);
        EXPECT_NEAR(body->velocity().z, 1.0f, 1e-3f);
    }
}

TEST_F(FastBulletTest, ItPushesTheBodyItHitsAndBothHearOfItOnce) {
    GameObject* jet = Box("Jet", Vector3(0, 0, 50), Vector3(10, 3, 12));
    auto* jetBody = Body(jet);
    jetBody->mass = 30;
    GameObject* bullet = Ball("Bullet", Vector3::zero, 0.05f);
    Rigidbody* body = Bullet(bullet, true, Vector3(0, 0, 800));
    world.Step(1);
    ASSERT_EQ(PhysicsSystem::Instance().raySteppedCount(), 1u);
    world.Step(19);
    EXPECT_EQ(PhysicsSystem::Instance().raySteppedCount(), 0u);  // slow after the hit: Bullet's again
    EXPECT_EQ(Log(bullet).lines, (std::vector<std::string>{"Hit Jet"}));
    EXPECT_EQ(Log(jet).lines, (std::vector<std::string>{"Hit Bullet"}));
    // Momentum is kept: 0.05 kg × 800 m/s shared, the bullet riding on the jet's nose.
    const float momentum = 0.05f * body->velocity().z + 30 * jetBody->velocity().z;
    EXPECT_NEAR(momentum, 40.0f, 0.5f);
    EXPECT_GT(jetBody->velocity().z, 1.2f);
    EXPECT_LT(At(bullet).z, At(jet).z - 5.9f);
}

TEST_F(FastBulletTest, FiredIntoTheGroundItStopsAndRestsThereWithOneHit) {
    GameObject* ground = Box("Ground", Vector3(0, -1, 0), Vector3(400, 2, 400));
    GameObject* bullet = Ball("Bullet", Vector3(0, 30, 0), 0.1f);
    Rigidbody* body = Bullet(bullet, true, Vector3(0, -300, 30), true);
    world.Step(150);
    EXPECT_EQ(Log(bullet).lines, (std::vector<std::string>{"Hit Ground"}));
    EXPECT_EQ(Log(ground).lines, (std::vector<std::string>{"Hit Bullet"}));
    EXPECT_NEAR(At(bullet).y, 0.1f, 0.03f);
    EXPECT_LT(body->velocity().magnitude(), 0.1f);
    EXPECT_NEAR(At(bullet).z, 3.0f, 0.1f);  // friction took its speed along the ground at once
}

TEST_F(FastBulletTest, TriggersItFliesThroughOrStartsInEnterAndExitOnce) {
    struct Case {
        const char* what;
        Vector3 centre;
        Vector3 size;
        int stepsToEnter;
        int stepsInside;  // after the one it enters in
    };
    const Case cases[] = {
        {"a ring thinner than one step", Vector3(0, 0, 10), Vector3(10, 10, 1), 1, 0},
        {"a flight area it starts in", Vector3::zero, Vector3(100, 100, 100), 1, 2},
        {"a tunnel it flies into", Vector3(0, 0, 100), Vector3(10, 10, 100), 4, 5},
    };
    for (const Case& c : cases) {
        GameObject* ring = Box("Ring", c.centre, c.size, true);
        GameObject* bullet = Ball("Bullet", Vector3::zero, 0.05f);
        Bullet(bullet, true, Vector3(0, 0, 800));
        world.Step(c.stepsToEnter);
        EXPECT_EQ(Log(bullet).lines, (std::vector<std::string>{"Enter Ring"})) << c.what;
        world.Step(c.stepsInside);
        EXPECT_EQ(Log(bullet).lines, (std::vector<std::string>{"Enter Ring"})) << c.what;
        world.Step(20);
        EXPECT_GT(At(bullet).z, 200.0f) << c.what;  // a trigger stops nothing
        EXPECT_EQ(Log(ring).lines, (std::vector<std::string>{"Enter Bullet", "Exit Bullet"})) << c.what;
        EXPECT_EQ(Log(bullet).lines, (std::vector<std::string>{"Enter Ring", "Exit Ring"})) << c.what;
        Object::Destroy(ring);
        Object::Destroy(bullet);
        world.Step(1);
    }
}

TEST_F(FastBulletTest, MadeOrMovedInsideASolidItHitsItAtOnce) {
    struct Case {
        const char* how;
        bool moved;  // made elsewhere, in flight, then moved into it
    };
    const Case cases[] = {{"made inside", false}, {"moved inside", true}};
    for (const Case& c : cases) {
        GameObject* crate = Box("Crate", Vector3(0, 0, 500), Vector3(4, 4, 4));
        GameObject* bullet = Ball("Bullet", c.moved ? Vector3(100, 0, 0) : Vector3(0, 0, 500), 0.05f);
        Bullet(bullet, true, Vector3(0, 0, 800));
        if (c.moved) {
            world.Step(2);
            ASSERT_EQ(PhysicsSystem::Instance().raySteppedCount(), 1u) << c.how;
            ASSERT_TRUE(Log(bullet).lines.empty()) << c.how;
            bullet->transform()->SetPosition(Vector3(0, 0, 500));
        }
        world.Step(1);
        EXPECT_EQ(Log(bullet).lines, (std::vector<std::string>{"Hit Crate"})) << c.how;
        EXPECT_EQ(Log(crate).lines, (std::vector<std::string>{"Hit Bullet"})) << c.how;
        Object::Destroy(crate);
        Object::Destroy(bullet);
        world.Step(1);
    }
}

TEST_F(FastBulletTest, WallsMadeOrRemovedWhileItFliesCount) {
    GameObject* removed = Box("Removed", Vector3(0, 0, 20), Vector3(10, 10, 0.2f));
    GameObject* bullet = Ball("Bullet", Vector3::zero, 0.05f);
    Bullet(bullet, true, Vector3(0, 0, 100));
    world.Step(2);  // it has seen the first wall ahead
    ASSERT_EQ(PhysicsSystem::Instance().raySteppedCount(), 1u);
    Object::Destroy(removed);
    world.Step(1);
    GameObject* made = Box("Made", Vector3(0, 0, 30), Vector3(10, 10, 0.2f));
    world.Step(30);  // the new wall settles among the still objects well before the bullet gets there
    EXPECT_EQ(Log(bullet).lines, (std::vector<std::string>{"Hit Made"}));
    EXPECT_EQ(Log(made).lines, (std::vector<std::string>{"Hit Bullet"}));
    EXPECT_LT(At(bullet).z, 30.0f);
}

// A field of still buildings on the ground: each shot, fired from anywhere in any direction, hits
// what a ray along its path hits first, or nothing.
TEST_F(FastBulletTest, AmongManyStillObjectsEachShotHitsWhatItsPathMeetsFirst) {
    Random::InitState(11);
    auto* ground = Object("Ground", Vector3(-1000, 0, -1000))->AddComponent<TerrainCollider>();
    ground->size = Vector3(2000, 1, 2000);
    ground->heights = {0, 0, 0, 0};
    std::vector<Vector3> boxes;
    for (int i = 0; i < 300; ++i) {
        boxes.emplace_back(Random::Range(-900.0f, 900.0f), 20, Random::Range(-900.0f, 900.0f));
        Box("Box " + std::to_string(i), boxes.back(), Vector3(20, 40, 20));
    }
    // Near a box's edge a shot's short rays and one long ray may tell touching from missing apart (Bullet's
    // convex ray test): shots passing within 2 m of one are left out.
    auto grazes = [&](const Vector3& from, const Vector3& direction, float length) {
        for (const Vector3& box : boxes) {
            for (float dx : {-10.0f, 10.0f}) {
                for (float dz : {-10.0f, 10.0f}) {
                    const Vector3 corner(box.x + dx, from.y, box.z + dz);
                    const float along = std::clamp(Vector3::Dot(corner - from, direction), 0.0f, length);
                    if (Vector3::Distance(from + direction * along, corner) < 2.0f) return true;
                }
            }
            const bool insideX = std::fabs(from.x - box.x) < 12.0f, insideZ = std::fabs(from.z - box.z) < 12.0f;
            if (direction.y != 0 && insideX && insideZ &&
                (std::fabs(from.x - box.x) > 8.0f || std::fabs(from.z - box.z) > 8.0f)) {
                return true;
            }
        }
        return false;
    };
    world.Step(5);  // all of them settled among the still objects
    constexpr int kSteps = 20;
    constexpr float kFlight = 800 * 0.02f * (kSteps + 1);
    struct Shot {
        GameObject* bullet;
        std::vector<std::string> expected;
    };
    std::vector<Shot> shots;
    int hits = 0;
    for (int i = 0; i < 300; ++i) {
        // Level shots below the roofs in every direction, and a few straight down from above them.
        const bool down = i % 25 == 0;
        const Vector3 from(Random::Range(-950.0f, 950.0f), down ? 60.0f : Random::Range(1.0f, 35.0f),
                           Random::Range(-950.0f, 950.0f));
        Vector3 direction(Random::Range(-1.0f, 1.0f), 0, Random::Range(-1.0f, 1.0f));
        if (down) direction = Vector3(0, -1, 0);
        direction = direction.normalized();
        if (!Physics::OverlapSphere(from, 0.1f).empty() || grazes(from, direction, kFlight + 20)) continue;
        // Hits near the end of the flight are left out.
        const auto hit = Physics::Raycast(from, direction, kFlight + 20);
        if (hit && hit->distance > kFlight - 20) continue;
        Shot shot{Ball("Shot", from, 0.05f), {}};
        if (hit) {
            shot.expected.push_back("Hit " + hit->collider->gameObject()->name());
            ++hits;
        }
        Bullet(shot.bullet, true, direction * 800);
        shots.push_back(shot);
    }
    ASSERT_GT(hits, 40);
    ASSERT_GT(static_cast<int>(shots.size()) - hits, 40);
    world.Step(1);
    EXPECT_EQ(PhysicsSystem::Instance().raySteppedCount(), shots.size());
    world.Step(kSteps);
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const std::vector<std::string>& lines = Log(shots[i].bullet).lines;
        // What a stopped shot touches next, in Bullet's hands, is not this test's.
        const std::vector<std::string> first(lines.begin(), lines.begin() + std::min<std::size_t>(lines.size(), 1));
        EXPECT_EQ(first, shots[i].expected) << "shot " << i;
    }
}

// A still wall moved by a script after the shot first looked ahead: it stops the shot where it is now.
TEST_F(FastBulletTest, AStillWallMovedWhileItFliesStopsItWhereItIsNow) {
    struct Case {
        const char* what;
        Vector3 start;  // of the wall
        Vector3 moved;
        bool hit;
    };
    const Case cases[] = {
        {"moved into its path", Vector3(100, 0, 150), Vector3(0, 0, 150), true},
        {"moved out of its path", Vector3(0, 0, 150), Vector3(100, 0, 150), false},
        {"moved along its path", Vector3(0, 0, 300), Vector3(0, 0, 150), true},
    };
    for (const Case& c : cases) {
        GameObject* wall = Box("Wall", c.start, Vector3(10, 10, 0.2f));
        world.Step(5);  // settled among the still objects
        GameObject* bullet = Ball("Bullet", Vector3::zero, 0.05f);
        Bullet(bullet, true, Vector3(0, 0, 400));
        world.Step(2);
        ASSERT_EQ(PhysicsSystem::Instance().raySteppedCount(), 1u) << c.what;
        wall->transform()->SetPosition(c.moved);
        world.Step(30);
        EXPECT_EQ(Log(bullet).lines, c.hit ? std::vector<std::string>{"Hit Wall"} : std::vector<std::string>{})
            << c.what;
        if (c.hit) {
            EXPECT_LT(At(bullet).z, 150.0f) << c.what;
        } else {
            EXPECT_GT(At(bullet).z, 250.0f) << c.what;
        }
        Object::Destroy(wall);
        Object::Destroy(bullet);
        world.Step(1);
    }
}

// Two fast bullets are too small to meet on purpose; they don't collide with each other.
TEST_F(FastBulletTest, TwoFastBulletsPassEachOther) {
    GameObject* a = Ball("A", Vector3::zero, 0.1f);
    GameObject* b = Ball("B", Vector3(0, 0, 40), 0.1f);
    Bullet(a, true, Vector3(0, 0, 800));
    Bullet(b, true, Vector3(0, 0, -800));
    world.Step(10);
    EXPECT_NEAR(At(a).z, 160.0f, 1e-2f);
    EXPECT_NEAR(At(b).z, -120.0f, 1e-2f);
    EXPECT_TRUE(Log(a).lines.empty());
    EXPECT_TRUE(Log(b).lines.empty());
}

TEST_F(FastBulletTest, RaysAndOverlapsFindItAndIgnoringItsOwnerLetsItOut) {
    GameObject* owner = Box("Owner", Vector3::zero, Vector3(10, 3, 12));
    Body(owner);
    GameObject* wall = Box("Wall", Vector3(0, 0, 200), Vector3(20, 20, 0.2f));
    GameObject* bullet = Ball("Bullet", Vector3(0, 0, 1), 0.05f);
    Bullet(bullet, true, Vector3(0, 0, 800));
    Physics::IgnoreCollision(*bullet->GetComponent<SphereCollider>(), *owner->GetComponent<BoxCollider>());
    world.Step(5);  // out of its owner, in flight
    const float z = At(bullet).z;
    ASSERT_GT(z, 50.0f);
    ASSERT_LT(z, 190.0f);
    auto hit = Physics::Raycast(Vector3(0, 10, z), Vector3::down, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject(), bullet);
    EXPECT_NEAR(hit->distance, 9.95f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, z), Vector3::down, 20)) << "it contains the ray's origin";
    const std::vector<Collider*> found = Physics::OverlapSphere(Vector3(1, 0, z), 1.0f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->gameObject(), bullet);
    world.Step(10);
    EXPECT_EQ(Log(bullet).lines, (std::vector<std::string>{"Hit Wall"}));
    EXPECT_EQ(Log(wall).lines, (std::vector<std::string>{"Hit Bullet"}));
    EXPECT_TRUE(Log(owner).lines.empty());
}

}  // namespace
}  // namespace physics_test
