/*
 * Builds a flat grid of triangles around the object's origin once and hands out the same mesh
 * afterwards. Size and resolution are read at that first GetMesh call, so changing them later
 * leaves the mesh as it is.
 */
#include "engine/render/WaterRenderer.h"

#include <algorithm>

#include "engine/core/Describe.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

namespace engine {
void WaterRenderer::Describe(TypeInfo<WaterRenderer>& t) {
    t.Field("size", &WaterRenderer::size);
    t.Field("resolution", &WaterRenderer::resolution);
    t.Field("color", &WaterRenderer::color);
    t.Field("waveHeight", &WaterRenderer::waveHeight);
    t.Field("waveLength", &WaterRenderer::waveLength);
    t.Field("waveSpeed", &WaterRenderer::waveSpeed);
}

void WaterRenderer::OnEnable() { List(); }
void WaterRenderer::OnDisable() { Unlist(); }

const Mesh& WaterRenderer::GetMesh() {
    if (mesh_) return *mesh_;
    mesh_ = std::make_shared<Mesh>();
    mesh_->name = "water";
    // At least one cell keeps the divisions in at() valid, and the cap of 512 limits the grid to
    // 524288 triangles.
    const int n = std::clamp(resolution, 1, 512);
    MeshBuilder builder(*mesh_);
    // Corner 0 lands at -0.5 of the size and corner n at +0.5: for 2000 metres, -1000 to 1000.
    auto at = [&](int x, int z) {
        return Vector3(size.x * (static_cast<float>(x) / static_cast<float>(n) - 0.5f), 0,
                       size.z * (static_cast<float>(z) / static_cast<float>(n) - 0.5f));
    };
    const Color32 white(255, 255, 255, 0);
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            builder.AddWorldTriangle(at(x, z), at(x + 1, z), at(x + 1, z + 1), Vector3::up, white);
            builder.AddWorldTriangle(at(x, z), at(x + 1, z + 1), at(x, z + 1), Vector3::up, white);
        }
    }
    mesh_->RecalculateBounds();
    return *mesh_;
}

}  // namespace engine
