#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

struct ColliderState;

// A Rigidbody in the physics world: its Bullet body made of its colliders' shapes, and the fields it
// was built with, to notice changes.
struct BodyState {
    Rigidbody* rigidbody = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCollisionShape> ownShape;  // compound or empty
    bool compound = false;
    std::vector<ColliderState*> parts;
    std::vector<ColliderState*> triggers;
    bool inWorld = false;
    bool rejected = false;
    bool queued = false;
    float mass = 0;
    bool kinematic = false;
    bool gravity = true;
    CollisionDetectionMode detection = CollisionDetectionMode::Discrete;
    float drag = -1;
    float angularDrag = -1;
    Vector3 position;
    Quaternion rotation;
    Vector3 velocityBefore;
    btVector3 pendingForce{0, 0, 0};  // forces survive a rebuild within a step
    btVector3 pendingTorque{0, 0, 0};
    bool rayEligible = false;       // one small convex collider, continuous, dynamic
    bool rayStepped = false;        // out of Bullet's dynamics world, moved by the RayStepper
    int rayIndex = -1;              // among the RayStepper's bodies
    float rayRadius = 0;            // of its bounding sphere
    std::int64_t contactStep = -2;  // the last step it touched a solid
    bool rayCheckStart = true;      // made or moved by hand since its last ray step
    bool rayTurned = true;          // its last ray step turned it
};

}  // namespace engine
