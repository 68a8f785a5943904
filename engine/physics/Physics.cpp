/*
 * Passes static calls on to the one running PhysicsSystem, checking before each call that it
 * exists, so callers need no check of their own. Without it, queries come back empty, the setters
 * do nothing and gravity reads as -9.81 on y.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsSystem.h"

namespace engine {

std::optional<RaycastHit> Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance) {
    return PhysicsSystem::HasInstance() ? PhysicsSystem::Instance().Raycast(origin, direction, maxDistance)
                                        : std::nullopt;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance) {
    std::optional<RaycastHit> found = Raycast(origin, direction, maxDistance);
    // On a miss, hit keeps whatever the caller had in it, so read the return value first.
    if (found) hit = *found;
    return found.has_value();
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& centre, float radius) {
    return PhysicsSystem::HasInstance() ? PhysicsSystem::Instance().OverlapSphere(centre, radius)
                                        : std::vector<Collider*>{};
}

void Physics::OverlapSphere(const Vector3& centre, float radius, std::vector<Collider*>& out) {
    if (PhysicsSystem::HasInstance()) {
        PhysicsSystem::Instance().OverlapSphere(centre, radius, out);
    } else {
        // Drops the results of an earlier call, which would otherwise pass for hits.
        out.clear();
    }
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (PhysicsSystem::HasInstance()) PhysicsSystem::Instance().IgnoreCollision(a, b, ignore);
}

Vector3 Physics::gravity() {
    return PhysicsSystem::HasInstance() ? PhysicsSystem::Instance().gravity() : Vector3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const Vector3& value) {
    if (PhysicsSystem::HasInstance()) PhysicsSystem::Instance().SetGravity(value);
}

}  // namespace engine
