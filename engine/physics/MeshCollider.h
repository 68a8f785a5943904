#pragma once

#include <vector>

#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"

namespace engine {

// A static triangle mesh: vertices in the object's frame, three vertex indices per triangle.
// Rays see a face from its front only: the side Cross(b - a, c - a) points to, where the corners
// run clockwise.
class MeshCollider final : public Collider {
public:
    static void Describe(TypeInfo<MeshCollider>& t);
    ColliderShape BuildShape(const Vector3& scale) const override;
    bool IsConcave() const override { return true; }

    std::vector<Vector3> vertices;
    std::vector<int> triangles;
};

}  // namespace engine
