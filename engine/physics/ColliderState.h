#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class Collider;
class Transform;
struct BodyState;

// A collider in the physics world: its shape, and either its own Bullet object or its part of a body.
// What every step reads comes first (one cache line of thousands of static colliders).
struct ColliderState {
    // The collider a Bullet object and its part or triangle index stand for, if any.
    static ColliderState* Of(const btCollisionObject* object, int index);

    Collider* collider = nullptr;
    Transform* transform = nullptr;  // the collider's, read without going through it
    BodyState* body = nullptr;
    std::unique_ptr<btCollisionObject> object;  // static colliders and triggers have their own
    bool trigger = false;
    bool inWorld = false;     // its own object is in the world
    bool failed = false;      // bad fields: stays out until enabled again
    bool watching = false;    // a static collider: its transform's changes are listed
    std::uint64_t order = 0;  // its place among the colliders, oldest first
    int part = -1;            // index among the body's solid parts
    Vector3 scale;
    ColliderShape shape;
    btTransform local;      // the shape's pose in the body's frame
    Vector3 localPosition;  // the collider's object in the body's frame, to notice moves
    Quaternion localRotation;
};

}  // namespace engine
