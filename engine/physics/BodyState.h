#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class Transform;
struct ColliderState;

// A Rigidbody in the physics world: its Bullet body made of its colliders' shapes, and the fields it
// was built with, to notice changes. What the passes over every body read each step lies in its first
// cache line (the state is aligned to one), so that thousands of bodies cost a line each per pass;
// the pose written back and the fields compared with the rigidbody's are in the second.
struct alignas(64) BodyState {
    // Read every step
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;  // the rigidbody's, read without going through it
    std::unique_ptr<btRigidBody> body;
    bool inWorld = false;
    bool rejected = false;
    bool queued = false;
    bool kinematic = false;
    bool gravity = true;
    bool rayEligible = false;     // one small convex collider, continuous, dynamic
    bool rayStepped = false;      // out of Bullet's dynamics world, moved by the RayStepper
    bool rayCheckStart = true;    // made or moved by hand since its last ray step
    bool rayTurned = true;        // its last ray step turned it
    bool poseWritten = false;     // by its ray step, before the step's write-back
    bool hasTriggers = false;     // triggers is not empty
    bool partsElsewhere = false;  // a part or trigger lies on another object than the body's
    float rayRadius = 0;          // of its bounding sphere
    int rayIndex = -1;            // among the RayStepper's bodies
    Vector3 velocityBefore;
    std::int64_t contactStep = -2;  // the last step it touched a solid
    // Written with the pose, and the fields compared with the rigidbody's each step
    Vector3 position;
    Quaternion rotation;
    CollisionDetectionMode detection = CollisionDetectionMode::Discrete;
    float mass = 0;
    float drag = -1;
    float angularDrag = -1;
    // Read when something changes
    std::vector<ColliderState*> parts;
    std::vector<ColliderState*> triggers;
    std::unique_ptr<btCollisionShape> ownShape;  // compound or empty
    bool compound = false;
    btVector3 pendingForce{0, 0, 0};  // forces survive a rebuild within a step
    btVector3 pendingTorque{0, 0, 0};
};

static_assert(offsetof(BodyState, contactStep) + sizeof(std::int64_t) <= 64, "a body's step fields fill one line");
static_assert(offsetof(BodyState, angularDrag) + sizeof(float) <= 128, "and its pose and fields the next");

}  // namespace engine
