#pragma once

#include <memory>
#include <vector>

#include "engine/assets/Heightmap.h"
#include "engine/math/Vector3.h"
#include "engine/render/HeightBand.h"
#include "engine/render/Renderer.h"

namespace engine {

class Mesh;

// Ground from a heightfield, laid out as TerrainCollider's: resolution × resolution samples, row by
// row along z (heights[z * resolution + x]), over size.x by size.z from the object's origin, each
// height 0..1 times size.y. Faces take the colour of the first band above their mean height.
// A heightmap file ("heightmap": "terrains/coast.pgm") stands in for resolution and heights.
// Scene fields: "resolution", "size", "heights", "bands", "color", "heightmap".
class TerrainRenderer final : public Renderer {
public:
    static void Describe(TypeInfo<TerrainRenderer>& t);

    const Mesh* ResolveMesh(MeshLibrary& library) override;
    void Rebuild() { mesh_.reset(); }  // after changing the fields in code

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
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
