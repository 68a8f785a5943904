/*
 * Reduces the capsule's fields and a scale to a radius and a half segment, from which one method
 * builds the Bullet shape and another tests points. Sharing ScaledDimensions keeps the two in
 * agreement.
 */
#include "engine/physics/CapsuleCollider.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Describe.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/TriggerFlagField.h"

namespace engine {

void CapsuleCollider::Describe(TypeInfo<CapsuleCollider>& t) {
    t.Field("isTrigger", &Collider::isTrigger);
    t.Field("center", &CapsuleCollider::center);
    t.Field("radius", &CapsuleCollider::radius);
    t.Field("height", &CapsuleCollider::height);
    t.Field("direction", &CapsuleCollider::direction);
}

// The radius grows with the larger of the two scales across the axis, the height with the one
// along it. Radius 0.5 and height 2 along y at scale (1, 3, 2) give radius 1 and half segment 3 -
// 1 = 2.
void CapsuleCollider::ScaledDimensions(const Vector3& scale, float& scaledRadius, float& halfSegment) const {
    const Vector3 s = bullet::Abs(scale);
    // Clamped only so that the index stays in range; BuildShape refuses the unclamped direction.
    const int axis = std::clamp(direction, 0, 2);
    const float across = axis == 0 ? std::fmax(s.y, s.z) : axis == 1 ? std::fmax(s.x, s.z) : std::fmax(s.x, s.y);
    scaledRadius = radius * across;
    halfSegment = std::fmax(height * s[axis] * 0.5f - scaledRadius, 0.0f);
}

ColliderShape CapsuleCollider::BuildShape(const Vector3& scale) const {
    ColliderShape out;
    float scaledRadius = 0;
    float halfSegment = 0;
    ScaledDimensions(scale, scaledRadius, halfSegment);
    // Height is tested itself because the fmax in ScaledDimensions turns a NaN height into a half
    // segment of 0.
    if (!(scaledRadius > 0) || !std::isfinite(scaledRadius) || !(height >= 0) || !std::isfinite(height) ||
        direction < 0 || direction > 2 || !bullet::IsFinite(center)) {
        std::ostringstream problem;
        problem << "radius " << radius << ", height " << height << ", direction " << direction << " at scale ("
                << scale.x << ", " << scale.y << ", " << scale.z << ") is not a positive size along an axis";
        out.problem = problem.str();
        return out;
    }
    // Bullet's capsule height is the distance between the cap centres, without the caps.
    const float segment = halfSegment * 2.0f;
    if (direction == 0) {
        out.shape = std::make_unique<btCapsuleShapeX>(scaledRadius, segment);
    } else if (direction == 1) {
        out.shape = std::make_unique<btCapsuleShape>(scaledRadius, segment);
    } else {
        out.shape = std::make_unique<btCapsuleShapeZ>(scaledRadius, segment);
    }
    out.offset = Vector3::Scale(center, scale);
    return out;
}

bool CapsuleCollider::ContainsLocal(const Vector3& point, const Vector3& scale) const {
    float scaledRadius = 0;
    float halfSegment = 0;
    ScaledDimensions(scale, scaledRadius, halfSegment);
    Vector3 d = point - Vector3::Scale(center, scale);
    const int axis = std::clamp(direction, 0, 2);
    // Takes the segment out of the distance along the axis, leaving the offset from the nearest
    // cap centre, or 0 beside the segment. With half segment 2, a point 2.5 along the axis keeps
    // 0.5 for the sphere test.
    d[axis] = std::fmax(std::fabs(d[axis]) - halfSegment, 0.0f);
    return d.sqrMagnitude() <= scaledRadius * scaledRadius;
}

}  // namespace engine
