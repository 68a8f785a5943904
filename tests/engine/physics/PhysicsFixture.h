#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

namespace physics_test {

using namespace engine;

// Writes "Enter Other", "Exit Other", "Hit Other" for every physics callback its object gets.
class EventLog : public Behaviour {
public:
    void OnCollisionEnter(const Collision& c) override { lines.push_back("Hit " + c.gameObject->name()); }
    void OnTriggerEnter(Collider& other) override { lines.push_back("Enter " + other.name()); }
    void OnTriggerExit(Collider& other) override { lines.push_back("Exit " + other.name()); }
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines) n += l == line ? 1 : 0;
        return n;
    }
    std::vector<std::string> lines;
};

// Sets its body's velocity before every step, as the flight model does.
class Driver : public Behaviour {
public:
    void FixedUpdate() override { GetComponent<Rigidbody>()->SetVelocity(velocity); }
    Vector3 velocity;
};

// A headless world whose frames are one fixed step long (0.02 s), with helpers for bodies and
// colliders; every object made here gets an EventLog.
class PhysicsTest : public ::testing::Test {
protected:
    testing_support::TestWorld world{OneStepFrames()};

    static testing_support::TestWorld::Options OneStepFrames() {
        testing_support::TestWorld::Options options;
        options.frameDelta = 0.02f;
        return options;
    }

    static GameObject* Object(const std::string& name, const Vector3& position) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetPosition(position);
        o->AddComponent<EventLog>();
        return o;
    }
    static GameObject* Box(const std::string& name, const Vector3& position, const Vector3& size,
                           bool trigger = false) {
        GameObject* o = Object(name, position);
        auto* box = o->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return o;
    }
    static Rigidbody* Body(GameObject* o, bool gravity = false) {
        auto* body = o->AddComponent<Rigidbody>();
        body->useGravity = gravity;
        return body;
    }
    static GameObject* Ball(const std::string& name, const Vector3& position, float radius = 0.5f) {
        GameObject* o = Object(name, position);
        o->AddComponent<SphereCollider>()->radius = radius;
        return o;
    }
    static EventLog& Log(GameObject* o) { return *o->GetComponent<EventLog>(); }
    static Vector3 At(GameObject* o) { return o->transform()->position(); }
    // Fixed steps run so far.
    static int Steps() { return static_cast<int>(std::lround(Engine::Current().clock().fixedTime / 0.02)); }
};

}  // namespace physics_test
