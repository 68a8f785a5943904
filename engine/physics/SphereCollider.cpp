/*
 * Builds a Bullet sphere from the radius and scale, or returns a problem text and no shape, and
 * tests points against the same scaled sphere.
 */
#include "engine/physics/SphereCollider.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <sstream>

#include "engine/core/Describe.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/TriggerFlagField.h"

namespace engine {

void SphereCollider::Describe(TypeInfo<SphereCollider>& t) {
    t.Field("isTrigger", &Collider::isTrigger);
    t.Field("center", &SphereCollider::center);
    t.Field("radius", &SphereCollider::radius);
}

ColliderShape SphereCollider::BuildShape(const Vector3& scale) const {
    ColliderShape out;
    // A mirrored axis counts by its size: radius 0.5 at scale (2, -3, 1) gives 1.5.
    const float scaled = radius * bullet::MaxAbs(scale);
    // Written as a negated comparison so that NaN fails it too.
    if (!(scaled > 0) || !std::isfinite(scaled) || !bullet::IsFinite(center)) {
        std::ostringstream problem;
        problem << "radius " << radius << " at scale (" << scale.x << ", " << scale.y << ", " << scale.z
                << ") is not a positive size";
        out.problem = problem.str();
        return out;
    }
    out.shape = std::make_unique<btSphereShape>(scaled);
    // The offset scales axis by axis, unlike the radius.
    out.offset = Vector3::Scale(center, scale);
    return out;
}

bool SphereCollider::ContainsLocal(const Vector3& point, const Vector3& scale) const {
    const float scaled = radius * bullet::MaxAbs(scale);
    // Squared lengths spare a root; a point exactly on the surface counts as inside.
    return (point - Vector3::Scale(center, scale)).sqrMagnitude() <= scaled * scaled;
}

}  // namespace engine
