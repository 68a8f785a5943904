#pragma once

#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"

namespace engine {

// A sphere around center; the largest axis of the scale scales its radius.
class SphereCollider final : public Collider {
public:
    static void Describe(TypeInfo<SphereCollider>& t);
    ColliderShape BuildShape(const Vector3& scale) const override;

    Vector3 center = Vector3::zero;
    float radius = 0.5f;

protected:
    bool ContainsLocal(const Vector3& point, const Vector3& scale) const override;
};

}  // namespace engine
