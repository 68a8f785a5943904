#pragma once

#include <memory>
#include <vector>

#include "engine/assets/Heightmap.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector3.h"
#include "engine/render/HeightBand.h"
#include "engine/render/Renderer.h"

namespace engine {

class Mesh;

// Ground from a heightfield, laid out as TerrainCollider's: resolution × resolution samples, row by
// row along z (heights[z * resolution + x]), over size.x by size.z from the object's origin, each
// height 0..1 times size.y. Faces take the colour of the first band above their mean height.
// A heightmap file ("heightmap": "terrains/coast.pgm") stands in for resolution and heights.
// Drawn in square chunks, each culled on its own and built at full, half or quarter detail by its
// distance from the eye (a skirt along its edges hides the seams between details); ResolveMesh is
// the whole ground at full detail.
// Scene fields: "resolution", "size", "heights", "bands", "color", "heightmap".
class TerrainRenderer final : public Renderer {
public:
    static void Describe(TypeInfo<TerrainRenderer>& t);

    const Mesh* ResolveMesh(MeshLibrary& library) override;
    bool ResolvePieces(const Vector3& eye, std::vector<const Mesh*>& out) override;
    void Rebuild();  // after changing the fields in code

    static constexpr int kChunkCells = 32;  // cells along a chunk's side at full detail
    static constexpr int kDetails = 3;      // full, half and quarter

    int resolution = 2;
    Vector3 size = Vector3(100, 10, 100);
    std::vector<float> heights;  // empty: flat
    std::vector<HeightBand> bands = {
        {0.05f, Color(0.76f, 0.70f, 0.50f)},  // sand
        {0.45f, Color(0.34f, 0.55f, 0.25f)},  // grass
        {0.75f, Color(0.45f, 0.42f, 0.38f)},  // rock
        {1.0f, Color(0.95f, 0.95f, 0.97f)},   // snow
    };
    std::shared_ptr<const Heightmap> heightmap;  // when set, its resolution and heights are used

private:
    struct Chunk {
        int x0 = 0, z0 = 0, x1 = 0, z1 = 0;  // sample range
        Vector3 low, high;                   // bounds in the object's space
        std::shared_ptr<Mesh> details[kDetails];
    };

    void Prepare();
    float HeightAt(int x, int z) const;
    Vector3 Sample(int x, int z) const;
    Color32 FaceColor(float y, int cellX, int cellZ, float shade) const;
    void Build(Mesh& mesh, int x0, int z0, int x1, int z1, int step, bool skirt) const;

    std::shared_ptr<Mesh> mesh_;
    std::vector<Chunk> chunks_;
    int samples_ = 0;  // along a side, once prepared
};

}  // namespace engine
