#pragma once

#include <optional>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

class btCollisionDispatcher;

namespace engine {

class Collider;
class ContactEvents;
class DynamicsWorld;
class PhysicsBodies;
class RayStepper;

// Rays and overlaps against the world, the ray-stepped bodies included, and the pairs told to ignore
// each other. Queries settle what joined and sync moved transforms once per frame first.
class PhysicsQueries {
public:
    PhysicsQueries(DynamicsWorld& world, btCollisionDispatcher& dispatcher, RayStepper& stepper, PhysicsBodies& bodies,
                   ContactEvents& contacts);
    PhysicsQueries(const PhysicsQueries&) = delete;
    PhysicsQueries& operator=(const PhysicsQueries&) = delete;

    std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance);
    void OverlapSphere(const Vector3& centre, float radius, std::vector<Collider*>& out);  // reuses out
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);

private:
    DynamicsWorld& world_;
    btCollisionDispatcher& dispatcher_;
    RayStepper& stepper_;
    PhysicsBodies& bodies_;
    ContactEvents& contacts_;
};

}  // namespace engine
