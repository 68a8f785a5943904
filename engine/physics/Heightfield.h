#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <vector>

namespace engine {

namespace heightfield_detail {
struct Samples {
    std::vector<float> values;
};
}  // namespace heightfield_detail

// Bullet's heightfield (y up) over samples it keeps itself, with the highest sample of each 16 × 16
// tile of cells. Bullet's own tile ranges serve only rays longer than a tile; a short ray passing
// above the tiles under it is let go here without reading a sample.
class Heightfield final : private heightfield_detail::Samples, public btHeightfieldTerrainShape {
public:
    static constexpr int kTile = 16;

    Heightfield(int resolution, std::vector<float> samples, float minHeight, float maxHeight);

    // Whether the segment between two world points passes above every sample under it, when the
    // object's shape is a Heightfield; false otherwise.
    static bool Clears(const btCollisionObject& object, const btVector3& from, const btVector3& to);

private:
    bool Clears(const btVector3& from, const btVector3& to) const;  // in the shape's frame

    int tiles_ = 0;  // along each side
    std::vector<float> tileHighest_;
};

}  // namespace engine
