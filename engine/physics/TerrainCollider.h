#pragma once

#include <vector>

#include "engine/assets/Heightmap.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"

namespace engine {

// Ground as a heightfield: resolution × resolution samples, row by row along z, each row along x
// (heights[z * resolution + x]), spread over size.x by size.z from the object's origin, each sample
// a height in 0..1 times size.y. Static only. A heightmap file stands in for resolution and heights.
class TerrainCollider final : public Collider {
public:
    static void Describe(TypeInfo<TerrainCollider>& t);
    ColliderShape BuildShape(const Vector3& scale) const override;
    bool IsConcave() const override { return true; }

    int resolution = 2;
    Vector3 size = Vector3(100, 10, 100);
    std::vector<float> heights;
    std::shared_ptr<const Heightmap> heightmap;  // "terrains/coast.pgm"; when set, used for the two above
};

}  // namespace engine
