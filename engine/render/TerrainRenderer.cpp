#include "engine/render/TerrainRenderer.h"

#include <algorithm>

#include "engine/assets/HeightmapLoader.h"
#include "engine/core/Describe.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

namespace engine {

void TerrainRenderer::Describe(TypeInfo<TerrainRenderer>& t) {
    t.Field("resolution", &TerrainRenderer::resolution);
    t.Field("size", &TerrainRenderer::size);
    t.Field("heights", &TerrainRenderer::heights);
    t.Field("bands", &TerrainRenderer::bands);
    t.Field("color", &Renderer::color);
    t.Field("heightmap", &TerrainRenderer::heightmap);
}

const Mesh* TerrainRenderer::ResolveMesh(MeshLibrary&) {
    if (mesh_) return mesh_.get();
    mesh_ = std::make_shared<Mesh>();
    mesh_->name = "terrain";
    const std::vector<float>& samples = heightmap ? heightmap->heights() : heights;
    const int n = std::max(2, heightmap ? heightmap->resolution() : resolution);
    const bool filled = samples.size() >= static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    auto sample = [&](int x, int z) {
        const float h =
            filled ? samples[static_cast<std::size_t>(z) * static_cast<std::size_t>(n) + static_cast<std::size_t>(x)]
                   : 0.0f;
        return Vector3(size.x * static_cast<float>(x) / static_cast<float>(n - 1), h * size.y,
                       size.z * static_cast<float>(z) / static_cast<float>(n - 1));
    };
    auto bandColor = [&](float y) {
        const float fraction = size.y > 0 ? y / size.y : 0.0f;
        for (const HeightBand& band : bands) {
            if (fraction <= band.height) return band.color;
        }
        return bands.empty() ? Color::white : bands.back().color;
    };
    MeshBuilder builder(*mesh_);
    mesh_->vertices.reserve(static_cast<std::size_t>(n - 1) * static_cast<std::size_t>(n - 1) * 6);
    mesh_->indices.reserve(mesh_->vertices.capacity());
    for (int z = 0; z + 1 < n; ++z) {
        for (int x = 0; x + 1 < n; ++x) {
            const Vector3 a = sample(x, z), b = sample(x + 1, z), c = sample(x + 1, z + 1), d = sample(x, z + 1);
            // A faint checker of shades keeps flat ground readable at low poly.
            const float shade = ((x + z) & 1) ? 0.96f : 1.0f;
            Color32 first = bandColor((a.y + b.y + c.y) / 3.0f) * shade;
            Color32 second = bandColor((a.y + c.y + d.y) / 3.0f) * (shade * 0.98f);
            first.a = 0;
            second.a = 0;
            builder.AddWorldTriangle(a, b, c, Vector3::up, first);
            builder.AddWorldTriangle(a, c, d, Vector3::up, second);
        }
    }
    mesh_->RecalculateBounds();
    mesh_->MarkChanged();
    return mesh_.get();
}

}  // namespace engine
