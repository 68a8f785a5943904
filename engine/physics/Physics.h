#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

// The physics queries and settings of the running engine's world. With no PhysicsSystem running,
// queries find nothing.
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The first collider along the ray, triggers included, never one that contains the origin.
    static std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                             float maxDistance = kInfinity);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity);
    // Every collider touching the sphere, triggers included, each once.
    static std::vector<Collider*> OverlapSphere(const Vector3& centre, float radius);
    static void OverlapSphere(const Vector3& centre, float radius, std::vector<Collider*>& out);  // reuses out
    // Stops contacts and trigger events between the two until undone or one leaves the world.
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);

    static Vector3 gravity();
    static void SetGravity(const Vector3& value);
};

}  // namespace engine
