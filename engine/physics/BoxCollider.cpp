/*
 * Builds a Bullet box from size and center for a given scale, and tests points against the same
 * box. Both methods take size by the absolute scale and center by the signed one, so a mirrored
 * object moves its box without turning it inside out; change them together.
 */
#include "engine/physics/BoxCollider.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <cmath>
#include <sstream>

#include "engine/core/Describe.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/TriggerFlagField.h"

namespace engine {

void BoxCollider::Describe(TypeInfo<BoxCollider>& t) {
    t.Field("isTrigger", &Collider::isTrigger);
    t.Field("center", &BoxCollider::center);
    t.Field("size", &BoxCollider::size);
}

ColliderShape BoxCollider::BuildShape(const Vector3& scale) const {
    ColliderShape out;
    const Vector3 extents = Vector3::Scale(size, bullet::Abs(scale));
    // Asking for "not all positive" also refuses NaN, since comparisons with NaN are false.
    if (!(extents.x > 0 && extents.y > 0 && extents.z > 0) || !bullet::IsFinite(extents) || !bullet::IsFinite(center)) {
        std::ostringstream problem;
        problem << "size (" << size.x << ", " << size.y << ", " << size.z << ") at scale (" << scale.x << ", "
                << scale.y << ", " << scale.z << ") is not a positive size";
        out.problem = problem.str();
        return out;
    }
    // Bullet takes half extents: size 2 at scale -3 gives an extent of 6 and passes 3.
    out.shape = std::make_unique<btBoxShape>(bullet::To(extents * 0.5f));
    out.offset = Vector3::Scale(center, scale);
    return out;
}

bool BoxCollider::ContainsLocal(const Vector3& point, const Vector3& scale) const {
    const Vector3 d = bullet::Abs(point - Vector3::Scale(center, scale));
    const Vector3 half = Vector3::Scale(size, bullet::Abs(scale)) * 0.5f;
    return d.x <= half.x && d.y <= half.y && d.z <= half.z;
}

}  // namespace engine
