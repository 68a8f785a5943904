#pragma once

#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"

namespace engine {

// A capsule of total height (caps included) along one local axis: 0 x, 1 y, 2 z.
// A height under twice the radius makes it a sphere.
class CapsuleCollider final : public Collider {
public:
    static void Describe(TypeInfo<CapsuleCollider>& t);
    ColliderShape BuildShape(const Vector3& scale) const override;

    Vector3 center = Vector3::zero;
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

protected:
    bool ContainsLocal(const Vector3& point, const Vector3& scale) const override;

private:
    // Radius and half the distance between the cap centres, with the scale applied.
    void ScaledDimensions(const Vector3& scale, float& scaledRadius, float& halfSegment) const;
};

}  // namespace engine
