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

Color32 TerrainRenderer::FaceColor(float y, float shade) const {
    const float fraction = size.y > 0 ? y / size.y : 0.0f;
    Color band = bands.empty() ? Color::white : bands.back().color;
    for (const HeightBand& b : bands) {
        if (fraction <= b.height) {
            band = b.color;
            break;
        }
    }
    Color32 c = band * shade;
    c.a = 0;
    return c;
}

// How far the faces at step stray up or down from the full-detail ground over the chunk: the
// largest gap at a sample between its height and the coarse face's above or below it.
float TerrainRenderer::Stray(const Chunk& chunk, int step) const {
    float most = 0;
    for (int cz0 = chunk.z0; cz0 < chunk.z1; cz0 = NextSample(cz0, step, chunk.z1)) {
        const int cz1 = NextSample(cz0, step, chunk.z1);
        for (int cx0 = chunk.x0; cx0 < chunk.x1; cx0 = NextSample(cx0, step, chunk.x1)) {
            const int cx1 = NextSample(cx0, step, chunk.x1);
            const float a = HeightAt(cx0, cz0), b = HeightAt(cx1, cz0), c = HeightAt(cx1, cz1), d = HeightAt(cx0, cz1);
            for (int z = cz0; z <= cz1; ++z) {
                for (int x = cx0; x <= cx1; ++x) {
                    const float u = static_cast<float>(x - cx0) / static_cast<float>(cx1 - cx0);
                    const float v = static_cast<float>(z - cz0) / static_cast<float>(cz1 - cz0);
                    // The faces a, b, c (where u >= v) and a, c, d, as Build splits a cell.
                    const float face = u >= v ? a + u * (b - a) + v * (c - b) : a + v * (d - a) + u * (c - d);
                    most = std::max(most, std::abs(HeightAt(x, z) - face));
                }
            }
        }
    }
    return most * std::abs(size.y);
}

int TerrainRenderer::DetailFor(float distance, float cell, const float (&stray)[kDetails], float pixelsPerMetre) {
    if (pixelsPerMetre <= 0) return 0;
    const float perMetre = pixelsPerMetre / std::max(distance, 1e-3f);  // pixels a metre spans there
    int detail = 0;
    while (detail + 1 < kDetails) {
        const int next = detail + 1;
        const bool small = cell * static_cast<float>(1 << next) * perMetre <= kFacePixels;
        const bool close = stray[next] * perMetre <= kStrayPixels;
        if (!small && !close) break;
        detail = next;
    }
    return detail;
}

// The cells of [x0, x1] x [z0, z1] at one step. The cells share their corners: each sample has two
// copies, and each face ends on one copy of its first corner carrying the face's normal and colour,
// which the lit shader takes from the last vertex unblended. A face is shaded from a third of the
// vertices.
void TerrainRenderer::Build(Mesh& mesh, int x0, int z0, int x1, int z1, int step) const {
    mesh.groundCell = GroundCell();
    const int columns = (x1 - x0 + step - 1) / step + 1;
    const int rows = (z1 - z0 + step - 1) / step + 1;
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.reserve(mesh.vertices.size() + static_cast<std::size_t>(columns * rows * 2));
    mesh.indices.reserve(mesh.indices.size() + static_cast<std::size_t>((columns - 1) * (rows - 1) * 6));
    for (int z = z0, row = 0; row < rows; z = NextSample(z, step, z1), ++row) {
        for (int x = x0, column = 0; column < columns; x = NextSample(x, step, x1), ++column) {
            const Vector3 p = Sample(x, z);
            const Color32 colour = FaceColor(p.y, 1.0f);
            mesh.vertices.push_back({p, Vector3::up, colour});
            mesh.vertices.push_back({p, Vector3::up, colour});
        }
    }
    auto at = [&](int column, int row) { return base + static_cast<std::uint32_t>((row * columns + column) * 2); };
    // The face a, b, c wound to face up and rotated to end on a, whose copy takes its normal and colour.
    auto face = [&](std::uint32_t provoking, std::uint32_t b, std::uint32_t c) {
        MeshVertex& last = mesh.vertices[provoking];
        const Vector3 pa = last.position, pb = mesh.vertices[b].position, pc = mesh.vertices[c].position;
        Vector3 normal = Vector3::Cross(pb - pa, pc - pa);
        if (normal.y < 0) {
            std::swap(b, c);
            normal = -normal;
        }
        last.normal = normal.normalized();
        last.color = FaceColor((pa.y + pb.y + pc.y) / 3.0f, 1.0f);
        mesh.indices.push_back(b);
        mesh.indices.push_back(c);
        mesh.indices.push_back(provoking);
    };
    for (int row = 0; row + 1 < rows; ++row) {
        for (int column = 0; column + 1 < columns; ++column) {
            const std::uint32_t a = at(column, row), b = at(column + 1, row), c = at(column + 1, row + 1),
                                d = at(column, row + 1);
            face(a, b, c);
            face(a + 1, c, d);
        }
    }
}

// A strip hanging below one edge of the chunk at one step, facing out, so that a neighbour at another
// detail shows ground instead of sky through the seam between them (and the ground's border a low wall).
void TerrainRenderer::BuildSkirt(Mesh& mesh, const Chunk& chunk, int step, int side) const {
    MeshBuilder builder(mesh);
    mesh.groundCell = GroundCell();
    const Vector3 down(0, chunk.skirtDepth, 0);
    // (ix, iz): a sample one step inside the chunk from the edge's first end.
    auto edge = [&](int ax, int az, int bx, int bz, int ix, int iz, const Vector3& outward) {
        const Vector3 a = Sample(ax, az), b = Sample(bx, bz);
        const Color32 colour = FaceColor((a.y + b.y) * 0.5f, 1.0f);
        builder.AddWorldTriangle(a, b, b - down, outward, colour);
        builder.AddWorldTriangle(a, b - down, a - down, outward, colour);
        // Lit as the ground just inside the edge, so what shows through a seam matches the faces around it.
        Vector3 normal = Vector3::Cross(b - a, Sample(ix, iz) - a).normalized();
        if (normal.y < 0) normal = -normal;
        for (std::size_t i = mesh.vertices.size() - 6; i < mesh.vertices.size(); ++i) mesh.vertices[i].normal = normal;
    };
    if (side == kBack || side == kForward) {
        const int z = side == kBack ? chunk.z0 : chunk.z1;
        const int inside = side == kBack ? std::min(z + step, chunk.z1) : std::max(z - step, chunk.z0);
        for (int x = chunk.x0; x < chunk.x1; x = NextSample(x, step, chunk.x1))
            edge(x, z, NextSample(x, step, chunk.x1), z, x, inside, side == kBack ? Vector3::back : Vector3::forward);
    } else {
        const int x = side == kLeft ? chunk.x0 : chunk.x1;
        const int inside = side == kLeft ? std::min(x + step, chunk.x1) : std::max(x - step, chunk.x0);
        for (int z = chunk.z0; z < chunk.z1; z = NextSample(z, step, chunk.z1))
            edge(x, z, x, NextSample(z, step, chunk.z1), inside, z, side == kLeft ? Vector3::left : Vector3::right);
    }
}

Vector2 TerrainRenderer::GroundCell() const {
    const auto cells = static_cast<float>(samples_ - 1);
    return Vector2(size.x != 0 ? size.x / cells : 1.0f, size.z != 0 ? size.z / cells : 1.0f);
}

void TerrainRenderer::Prepare() {
    if (samples_) return;
    samples_ = std::max(2, heightmap ? heightmap->resolution() : resolution);
    const int last = samples_ - 1;
    chunkColumns_ = (last + kChunkCells - 1) / kChunkCells;
    for (int z0 = 0; z0 < last; z0 += kChunkCells) {
        for (int x0 = 0; x0 < last; x0 += kChunkCells) {
            Chunk chunk;
            chunk.x0 = x0;
            chunk.z0 = z0;
            chunk.x1 = std::min(x0 + kChunkCells, last);
            chunk.z1 = std::min(z0 + kChunkCells, last);
            chunk.low = Sample(chunk.x0, chunk.z0);
            chunk.high = Sample(chunk.x1, chunk.z1);
            float bottom = chunk.low.y, top = chunk.low.y, steepest = 0;
            for (int z = chunk.z0; z <= chunk.z1; ++z) {
                for (int x = chunk.x0; x <= chunk.x1; ++x) {
                    const float y = HeightAt(x, z) * size.y;
                    bottom = std::min(bottom, y);
                    top = std::max(top, y);
                    if (x < chunk.x1) steepest = std::max(steepest, std::abs(HeightAt(x + 1, z) - HeightAt(x, z)));
                    if (z < chunk.z1) steepest = std::max(steepest, std::abs(HeightAt(x, z + 1) - HeightAt(x, z)));
                }
            }
            chunk.low.y = bottom;
            chunk.high.y = top;
            // Deep enough for the largest step between neighbouring samples over the coarsest face.
            chunk.skirtDepth = steepest * std::abs(size.y) * static_cast<float>(1 << (kDetails - 1)) + 0.5f;
            for (int detail = 1; detail < kDetails; ++detail) chunk.stray[detail] = Stray(chunk, 1 << detail);
            chunks_.push_back(std::move(chunk));
        }
    }
}

const Mesh* TerrainRenderer::ResolveMesh(MeshLibrary&) {
    if (mesh_) return mesh_.get();
    Prepare();
    mesh_ = std::make_shared<Mesh>();
    mesh_->name = "terrain";
    Build(*mesh_, 0, 0, samples_ - 1, samples_ - 1, 1);
    mesh_->RecalculateBounds();
    mesh_->MarkChanged();
    return mesh_.get();
}

bool TerrainRenderer::ResolvePieces(const PieceView& view, std::vector<const Mesh*>& out) {
    Prepare();
    const Vector3 eyeLocal = transform()->InverseTransformPoint(view.eye);
    const float cell = std::max(std::abs(size.x), std::abs(size.z)) / static_cast<float>(samples_ - 1);
    for (Chunk& chunk : chunks_) {
        const Vector3 nearest(
            std::clamp(eyeLocal.x, std::min(chunk.low.x, chunk.high.x), std::max(chunk.low.x, chunk.high.x)),
            std::clamp(eyeLocal.y, chunk.low.y, chunk.high.y),
            std::clamp(eyeLocal.z, std::min(chunk.low.z, chunk.high.z), std::max(chunk.low.z, chunk.high.z)));
        chunk.detail = DetailFor((nearest - eyeLocal).magnitude(), cell, chunk.stray, view.pixelsPerMetre);
    }
    auto made = [](std::shared_ptr<Mesh>& mesh, auto&& build) {
        if (!mesh) {
            mesh = std::make_shared<Mesh>();
            mesh->name = "terrain";
            build(*mesh);
            mesh->RecalculateBounds();
            mesh->MarkChanged();
        }
        return mesh.get();
    };
    const int count = static_cast<int>(chunks_.size());
    for (int i = 0; i < count; ++i) {
        Chunk& chunk = chunks_[static_cast<std::size_t>(i)];
        const int step = 1 << chunk.detail;
        out.push_back(made(chunk.details[chunk.detail],
                           [&](Mesh& m) { Build(m, chunk.x0, chunk.z0, chunk.x1, chunk.z1, step); }));
        // Neighbours at the same detail meet sample for sample; a skirt only where they don't, and along
        // the ground's border.
        const int column = i % chunkColumns_;
        const int neighbours[kSides] = {i - chunkColumns_, i + chunkColumns_, column > 0 ? i - 1 : -1,
                                        column + 1 < chunkColumns_ ? i + 1 : -1};
        for (int side = 0; side < kSides; ++side) {
            const int n = neighbours[side];
            if (n >= 0 && n < count && chunks_[static_cast<std::size_t>(n)].detail == chunk.detail) continue;
            out.push_back(made(chunk.skirts[chunk.detail][side], [&](Mesh& m) { BuildSkirt(m, chunk, step, side); }));
        }
    }
    return true;
}

}  // namespace engine
