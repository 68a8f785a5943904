#include "engine/physics/Heightfield.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Marks our shapes among Bullet's heightfields (the shape's user index).
constexpr int kOurs = 0x48465431;
// How far above the highest sample a segment passes for its hits to be certainly none (metres):
// far more than Bullet's triangle tests lean.
constexpr btScalar kClearance = 0.05f;

}  // namespace

Heightfield::Heightfield(int resolution, std::vector<float> samples, float minHeight, float maxHeight)
    : Samples{std::move(samples)},
      btHeightfieldTerrainShape(resolution, resolution, values.data(), minHeight, maxHeight, 1, false) {
    setUserIndex(kOurs);
    const int cells = resolution - 1;
    tiles_ = (cells + kTile - 1) / kTile;
    tileHighest_.assign(static_cast<std::size_t>(tiles_) * static_cast<std::size_t>(tiles_), minHeight);
    // A tile's cells reach the first samples of the next tiles.
    for (int z = 0; z < resolution; ++z) {
        for (int x = 0; x < resolution; ++x) {
            const float h = values[static_cast<std::size_t>(z) * static_cast<std::size_t>(resolution) +
                                   static_cast<std::size_t>(x)];
            for (int tz = std::max(0, (z - 1) / kTile); tz <= std::min(tiles_ - 1, z / kTile); ++tz) {
                for (int tx = std::max(0, (x - 1) / kTile); tx <= std::min(tiles_ - 1, x / kTile); ++tx) {
                    float& highest = tileHighest_[static_cast<std::size_t>(tz * tiles_ + tx)];
                    highest = std::max(highest, h);
                }
            }
        }
    }
}

bool Heightfield::Clears(const btCollisionObject& object, const btVector3& from, const btVector3& to) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (shape->getShapeType() != TERRAIN_SHAPE_PROXYTYPE || shape->getUserIndex() != kOurs) return false;
    const btTransform toShape = object.getWorldTransform().inverse();
    return static_cast<const Heightfield*>(shape)->Clears(toShape * from, toShape * to);
}

bool Heightfield::Clears(const btVector3& from, const btVector3& to) const {
    // Into the samples' frame, as Bullet's ray test takes it: cells of one unit, heights as stored.
    const btVector3 a = from / m_localScaling + m_localOrigin;
    const btVector3 b = to / m_localScaling + m_localOrigin;
    const btScalar lowest = std::min(a.y(), b.y());
    if (!std::isfinite(lowest) || !std::isfinite(a.x()) || !std::isfinite(a.z()) || !std::isfinite(b.x()) ||
        !std::isfinite(b.z())) {
        return false;
    }
    const int cells = m_heightStickWidth - 1;
    // The cells under the segment, and one more each way for a segment along a cell's edge.
    auto cell = [&](btScalar v) {
        return static_cast<int>(std::floor(std::clamp<btScalar>(v, -2, static_cast<btScalar>(cells + 2))));
    };
    const int x0 = std::max(0, cell(std::min(a.x(), b.x())) - 1);
    const int x1 = std::min(cells - 1, cell(std::max(a.x(), b.x())) + 1);
    const int z0 = std::max(0, cell(std::min(a.z(), b.z())) - 1);
    const int z1 = std::min(cells - 1, cell(std::max(a.z(), b.z())) + 1);
    for (int tz = z0 / kTile; tz <= z1 / kTile && z0 <= z1; ++tz) {
        for (int tx = x0 / kTile; tx <= x1 / kTile && x0 <= x1; ++tx) {
            if (!(tileHighest_[static_cast<std::size_t>(tz * tiles_ + tx)] + kClearance < lowest)) return false;
        }
    }
    return true;
}

}  // namespace engine
