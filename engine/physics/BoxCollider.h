#pragma once

#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"

namespace engine {

// A box of size around center, in the object's frame.
class BoxCollider final : public Collider {
public:
    static void Describe(TypeInfo<BoxCollider>& t);
    ColliderShape BuildShape(const Vector3& scale) const override;

    Vector3 center = Vector3::zero;
    Vector3 size = Vector3::one;

protected:
    bool ContainsLocal(const Vector3& point, const Vector3& scale) const override;
};

}  // namespace engine
