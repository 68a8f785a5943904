#include "engine/physics/TerrainCollider.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/assets/HeightmapLoader.h"
#include "engine/core/Describe.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Heightfield.h"
#include "engine/physics/TriggerFlagField.h"

namespace engine {

void TerrainCollider::Describe(TypeInfo<TerrainCollider>& t) {
    t.Field("isTrigger", &Collider::isTrigger);
    t.Field("resolution", &TerrainCollider::resolution);
    t.Field("size", &TerrainCollider::size);
    t.Field("heights", &TerrainCollider::heights);
    t.Field("heightmap", &TerrainCollider::heightmap);
}

ColliderShape TerrainCollider::BuildShape(const Vector3& scale) const {
    ColliderShape out;
    // A heightmap file stands in for the inline samples; the checks below are the same for both.
    const int resolution = heightmap ? heightmap->resolution() : this->resolution;
    const std::vector<float>& heights = heightmap ? heightmap->heights() : this->heights;
    const Vector3 extent = Vector3::Scale(size, bullet::Abs(scale));
    std::ostringstream problem;
    if (resolution < 2 ||
        heights.size() != static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution)) {
        problem << "needs resolution × resolution heights (resolution " << resolution << ", " << heights.size()
                << " heights)";
    } else if (!(extent.x > 0) || !(extent.z > 0) || !(extent.y >= 0) || !bullet::IsFinite(extent)) {
        problem << "size (" << size.x << ", " << size.y << ", " << size.z << ") is not a positive size";
    } else if (!std::all_of(heights.begin(), heights.end(), [](float h) { return std::isfinite(h); })) {
        problem << "a height is not a number";
    }
    if (!problem.str().empty()) {
        out.problem = problem.str();
        return out;
    }
    std::vector<float> samples(heights.size());
    std::transform(heights.begin(), heights.end(), samples.begin(), [&](float h) { return h * extent.y; });
    const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
    const float minHeight = *low;
    const float maxHeight = *high;
    auto shape = std::make_unique<Heightfield>(resolution, std::move(samples), minHeight, maxHeight);
    const float cells = static_cast<float>(resolution - 1);
    shape->setLocalScaling(btVector3(extent.x / cells, 1.0f, extent.z / cells));
    // Each 16 × 16 tile's height range: a ray that passes above a tile reads none of its samples.
    shape->buildAccelerator();
    out.shape = std::move(shape);
    // Bullet centres the field on its bounds; the collider starts at the object's origin.
    out.offset = Vector3(extent.x * 0.5f, (minHeight + maxHeight) * 0.5f, extent.z * 0.5f);
    return out;
}

}  // namespace engine
