#pragma once

#include <btBulletDynamicsCommon.h>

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
// was built with, to notice changes. What every step reads comes first, so that the passes over
// thousands of bodies touch as few cache lines of each as they can.
struct BodyState {
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;  // the rigidbody's, read without going through it
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderState*> parts;
    std::vector<ColliderState*> triggers;
    bool inWorld = false;
    bool rejected = false;
    bool queued = false;
    bool kinematic = false;
    bool gravity = true;
    bool rayEligible = false;       // one small convex collider, continuous, dynamic
    bool rayStepped = false;        // out of Bullet's dynamics world, moved by the RayStepper
    bool rayCheckStart = true;      // made or moved by hand since its last ray step
    bool rayTurned = true;          // its last ray step turned it
    bool poseWritten = false;       // by its ray step, before the step's write-back
    bool partsOnOwnObject = false;  // every part's transform is the body's
    CollisionDetectionMode detection = CollisionDetectionMode::Discrete;
    float mass = 0;
    float drag = -1;
    float angularDrag = -1;
    float rayRadius = 0;            // of its bounding sphere
    int rayIndex = -1;              // among the RayStepper's bodies
    std::int64_t contactStep = -2;  // the last step it touched a solid
    Vector3 position;
    Quaternion rotation;
    Vector3 velocityBefore;                      // at the step's start, for contacts
    std::unique_ptr<btCollisionShape> ownShape;  // compound or empty
    bool compound = false;
    btVector3 pendingForce{0, 0, 0};  // forces survive a rebuild within a step
    btVector3 pendingTorque{0, 0, 0};
};

}  // namespace engine
