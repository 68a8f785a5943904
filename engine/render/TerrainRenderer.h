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
// Drawn in square chunks, each culled on its own and built at full, half, a quarter or an eighth of
// the detail by how large it shows (a skirt along its edges hides the seams between details);
// ResolveMesh is the whole ground at full detail. The faint checker of cells is the shader's, so it
// stays as it is whatever the detail.
// Scene fields: "resolution", "size", "heights", "bands", "color", "heightmap".
class TerrainRenderer final : public Renderer {
public:
    static void Describe(TypeInfo<TerrainRenderer>& t);

    const Mesh* ResolveMesh(MeshLibrary& library) override;
    bool ResolvePieces(const PieceView& view, std::vector<const Mesh*>& out) override;
    void Rebuild();  // after changing the fields in code

    static constexpr int kChunkCells = 16;  // cells along a chunk's side at full detail
    static constexpr int kDetails = 4;      // full, half, a quarter and an eighth: faces of 1, 2, 4, 8 cells
    // A chunk goes a detail coarser while its faces there stay at most this many pixels across...
    static constexpr float kFacePixels = 10.0f;
    // ...or while the coarser faces stray from the full-detail ground by at most this many pixels.
    static constexpr float kStrayPixels = 0.75f;

    // The detail a chunk is drawn at (0 full): distance to its nearest point, its cells' size and how far
    // each detail's faces stray from the full-detail ground (stray[0] is 0), in metres.
    static int DetailFor(float distance, float cell, const float (&stray)[kDetails], float pixelsPerMetre);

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
    enum Side { kBack, kForward, kLeft, kRight, kSides };  // a chunk's edges: at z0, z1, x0, x1
    struct Chunk {
        int x0 = 0, z0 = 0, x1 = 0, z1 = 0;  // sample range
        Vector3 low, high;                   // bounds in the object's space
        float stray[kDetails] = {};          // metres, each detail's faces from the full-detail ground
        float skirtDepth = 0;
        int detail = 0;  // as last resolved
        std::shared_ptr<Mesh> details[kDetails];
        std::shared_ptr<Mesh> skirts[kDetails][kSides];
    };

    void Prepare();
    float HeightAt(int x, int z) const;
    Vector3 Sample(int x, int z) const;
    Color32 FaceColor(float y, float shade) const;
    float Stray(const Chunk& chunk, int step) const;
    Vector2 GroundCell() const;
    void Build(Mesh& mesh, int x0, int z0, int x1, int z1, int step) const;
    void BuildSkirt(Mesh& mesh, const Chunk& chunk, int step, int side) const;

    std::shared_ptr<Mesh> mesh_;
    std::vector<Chunk> chunks_;
    int samples_ = 0;  // along a side, once prepared
    int chunkColumns_ = 0;
};

}  // namespace engine
