#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsSystem.h"

namespace engine {

std::optional<RaycastHit> Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance) {
    PhysicsSystem* system = PhysicsSystem::Instance();
    return system ? system->Raycast(origin, direction, maxDistance) : std::nullopt;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance) {
    std::optional<RaycastHit> found = Raycast(origin, direction, maxDistance);
    if (found) hit = *found;
    return found.has_value();
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& centre, float radius) {
    PhysicsSystem* system = PhysicsSystem::Instance();
    return system ? system->OverlapSphere(centre, radius) : std::vector<Collider*>{};
}

void Physics::OverlapSphere(const Vector3& centre, float radius, std::vector<Collider*>& out) {
    if (PhysicsSystem* system = PhysicsSystem::Instance()) {
        system->OverlapSphere(centre, radius, out);
    } else {
        out.clear();
    }
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (PhysicsSystem* system = PhysicsSystem::Instance()) system->IgnoreCollision(a, b, ignore);
}

Vector3 Physics::gravity() {
    PhysicsSystem* system = PhysicsSystem::Instance();
    return system ? system->gravity() : Vector3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const Vector3& value) {
    if (PhysicsSystem* system = PhysicsSystem::Instance()) system->SetGravity(value);
}

}  // namespace engine
