#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/ContactPoint.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// What OnCollisionEnter is told about the other side; the pointers are valid during the callback.
struct Collision {
    GameObject* gameObject = nullptr;  // the other object
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other collider's body; null for static ones
    std::vector<ContactPoint> contacts;
    Vector3 relativeVelocity;  // this body's velocity minus the other's, before the step
};

}  // namespace engine
