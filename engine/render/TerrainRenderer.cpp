#include "engine/render/TerrainRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/HeightmapLoader.h"
#include "engine/core/Describe.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

namespace engine {
namespace {

// Chunks nearer than this many cells keep full detail; twice as far, half; beyond, a quarter. Past
// it a full-detail face is a few pixels across and a half-detail one can't be told from it.
constexpr float kFullDetailCells = 128.0f;

// A range of samples walked at a step, the last sample always included.
int NextSample(int at, int step, int last) { return std::min(at + step, last); }

}  // namespace

void TerrainRenderer::Describe(TypeInfo<TerrainRenderer>& t) {
    t.Field("resolution", &TerrainRenderer::resolution);
    t.Field("size", &TerrainRenderer::size);
    t.Field("heights", &TerrainRenderer::heights);
    t.Field("bands", &TerrainRenderer::bands);
    t.Field("color", &Renderer::color);
    t.Field("heightmap", &TerrainRenderer::heightmap);
}

void TerrainRenderer::Rebuild() {
    mesh_.reset();
    chunks_.clear();
    samples_ = 0;
}

float TerrainRenderer::HeightAt(int x, int z) const {
    const std::vector<float>& samples = heightmap ? heightmap->heights() : heights;
    const auto n = static_cast<std::size_t>(samples_);
    if (samples.size() < n * n) return 0.0f;
    return samples[static_cast<std::size_t>(z) * n + static_cast<std::size_t>(x)];
}

Vector3 TerrainRenderer::Sample(int x, int z) const {
    const auto cells = static_cast<float>(samples_ - 1);
    return Vector3(size.x * static_cast<float>(x) / cells, HeightAt(x, z) * size.y,
                   size.z * static_cast<float>(z) / cells);
}

Color32 TerrainRenderer::FaceColor(float y, int cellX, int cellZ, float shade) const {
    const float fraction = size.y > 0 ? y / size.y : 0.0f;
    Color band = bands.empty() ? Color::white : bands.back().color;
    for (const HeightBand& b : bands) {
        if (fraction <= b.height) {
            band = b.color;
            break;
        }
    }
    // A faint checker of shades keeps flat ground readable at low poly.
    Color32 c = band * (((cellX + cellZ) & 1) ? 0.96f * shade : shade);
    c.a = 0;
    return c;
}

// The cells of [x0, x1] x [z0, z1] at one step, and with skirt a strip hanging below each edge, facing
// out, so that a coarser neighbour's edge shows ground instead of sky through the seam.
// The cells share their corners: each sample has two copies, and each face ends on one copy of its
// first corner carrying the face's normal and colour, which the lit shader takes from the last
// vertex unblended. A face is shaded as before from a third of the vertices.
void TerrainRenderer::Build(Mesh& mesh, int x0, int z0, int x1, int z1, int step, bool skirt) const {
    MeshBuilder builder(mesh);
    const int columns = (x1 - x0 + step - 1) / step + 1;
    const int rows = (z1 - z0 + step - 1) / step + 1;
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.reserve(mesh.vertices.size() + static_cast<std::size_t>(columns * rows * 2));
    mesh.indices.reserve(mesh.indices.size() + static_cast<std::size_t>((columns - 1) * (rows - 1) * 6));
    for (int z = z0, row = 0; row < rows; z = NextSample(z, step, z1), ++row) {
        for (int x = x0, column = 0; column < columns; x = NextSample(x, step, x1), ++column) {
            const Vector3 p = Sample(x, z);
            const Color32 colour = FaceColor(p.y, x / step, z / step, 1.0f);
            mesh.vertices.push_back({p, Vector3::up, colour});
            mesh.vertices.push_back({p, Vector3::up, colour});
        }
    }
    auto at = [&](int column, int row) { return base + static_cast<std::uint32_t>((row * columns + column) * 2); };
    // The face a, b, c wound to face up and rotated to end on a, whose copy takes its normal and colour.
    auto face = [&](std::uint32_t provoking, std::uint32_t b, std::uint32_t c, float shade, int x, int z) {
        MeshVertex& last = mesh.vertices[provoking];
        const Vector3 pa = last.position, pb = mesh.vertices[b].position, pc = mesh.vertices[c].position;
        Vector3 normal = Vector3::Cross(pb - pa, pc - pa);
        if (normal.y < 0) {
            std::swap(b, c);
            normal = -normal;
        }
        last.normal = normal.normalized();
        last.color = FaceColor((pa.y + pb.y + pc.y) / 3.0f, x / step, z / step, shade);
        mesh.indices.push_back(b);
        mesh.indices.push_back(c);
        mesh.indices.push_back(provoking);
    };
    for (int z = z0, row = 0; row + 1 < rows; z = NextSample(z, step, z1), ++row) {
        for (int x = x0, column = 0; column + 1 < columns; x = NextSample(x, step, x1), ++column) {
            const std::uint32_t a = at(column, row), b = at(column + 1, row), c = at(column + 1, row + 1),
                                d = at(column, row + 1);
            face(a, b, c, 1.0f, x, z);
            face(a + 1, c, d, 0.98f, x, z);
        }
    }
    if (!skirt) return;
    // Deep enough for the largest step between neighbouring samples over a quarter-detail face.
    float steepest = 0;
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            if (x < x1) steepest = std::max(steepest, std::abs(HeightAt(x + 1, z) - HeightAt(x, z)));
            if (z < z1) steepest = std::max(steepest, std::abs(HeightAt(x, z + 1) - HeightAt(x, z)));
        }
    }
    const float depth = steepest * size.y * static_cast<float>(1 << (kDetails - 1)) + 0.5f;
    auto edge = [&](int ax, int az, int bx, int bz, const Vector3& outward) {
        const Vector3 a = Sample(ax, az), b = Sample(bx, bz);
        const Vector3 down(0, depth, 0);
        const Color32 colour = FaceColor((a.y + b.y) * 0.5f, ax / step, az / step, 0.9f);
        builder.AddWorldTriangle(a, b, b - down, outward, colour);
        builder.AddWorldTriangle(a, b - down, a - down, outward, colour);
    };
    for (int x = x0; x < x1; x = NextSample(x, step, x1)) {
        edge(x, z0, NextSample(x, step, x1), z0, Vector3::back);
        edge(x, z1, NextSample(x, step, x1), z1, Vector3::forward);
    }
    for (int z = z0; z < z1; z = NextSample(z, step, z1)) {
        edge(x0, z, x0, NextSample(z, step, z1), Vector3::left);
        edge(x1, z, x1, NextSample(z, step, z1), Vector3::right);
    }
}

void TerrainRenderer::Prepare() {
    if (samples_) return;
    samples_ = std::max(2, heightmap ? heightmap->resolution() : resolution);
    const int last = samples_ - 1;
    for (int z0 = 0; z0 < last; z0 += kChunkCells) {
        for (int x0 = 0; x0 < last; x0 += kChunkCells) {
            Chunk chunk;
            chunk.x0 = x0;
            chunk.z0 = z0;
            chunk.x1 = std::min(x0 + kChunkCells, last);
            chunk.z1 = std::min(z0 + kChunkCells, last);
            chunk.low = Sample(chunk.x0, chunk.z0);
            chunk.high = Sample(chunk.x1, chunk.z1);
            float bottom = chunk.low.y, top = chunk.low.y;
            for (int z = chunk.z0; z <= chunk.z1; ++z) {
                for (int x = chunk.x0; x <= chunk.x1; ++x) {
                    const float y = HeightAt(x, z) * size.y;
                    bottom = std::min(bottom, y);
                    top = std::max(top, y);
                }
            }
            chunk.low.y = bottom;
            chunk.high.y = top;
            chunks_.push_back(std::move(chunk));
        }
    }
}

const Mesh* TerrainRenderer::ResolveMesh(MeshLibrary&) {
    if (mesh_) return mesh_.get();
    Prepare();
    mesh_ = std::make_shared<Mesh>();
    mesh_->name = "terrain";
    Build(*mesh_, 0, 0, samples_ - 1, samples_ - 1, 1, false);
    mesh_->RecalculateBounds();
    mesh_->MarkChanged();
    return mesh_.get();
}

bool TerrainRenderer::ResolvePieces(const Vector3& eye, std::vector<const Mesh*>& out) {
    Prepare();
    const Vector3 eyeLocal = transform()->InverseTransformPoint(eye);
    const float cell = std::max(std::abs(size.x), std::abs(size.z)) / static_cast<float>(samples_ - 1);
    const float fullDetail = kFullDetailCells * cell;
    for (Chunk& chunk : chunks_) {
        const Vector3 nearest(
            std::clamp(eyeLocal.x, std::min(chunk.low.x, chunk.high.x), std::max(chunk.low.x, chunk.high.x)),
            std::clamp(eyeLocal.y, chunk.low.y, chunk.high.y),
            std::clamp(eyeLocal.z, std::min(chunk.low.z, chunk.high.z), std::max(chunk.low.z, chunk.high.z)));
        const float distance = (nearest - eyeLocal).magnitude();
        int detail = 0;
        while (detail + 1 < kDetails && distance >= fullDetail * static_cast<float>(1 << detail)) ++detail;
        std::shared_ptr<Mesh>& mesh = chunk.details[detail];
        if (!mesh) {
            mesh = std::make_shared<Mesh>();
            mesh->name = "terrain";
            Build(*mesh, chunk.x0, chunk.z0, chunk.x1, chunk.z1, 1 << detail, true);
            mesh->RecalculateBounds();
            mesh->MarkChanged();
        }
        out.push_back(mesh.get());
    }
    return true;
}

}  // namespace engine
