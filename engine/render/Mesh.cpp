#include "engine/render/Mesh.h"

#include <atomic>
#include <bit>
#include <cmath>
#include <unordered_map>

namespace engine {
namespace {

std::atomic<std::uint64_t> nextMeshId{1};

std::uint64_t PositionKey(const Vector3& p) {
    const auto bits = [](float f) { return static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(f)); };
    return bits(p.x) * 0x9E3779B97F4A7C15ull ^ bits(p.y) * 0xC2B2AE3D27D4EB4Full ^ bits(p.z);
}

bool SamePosition(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

bool SameLook(const MeshVertex& a, const MeshVertex& b) {
    return a.normal.x == b.normal.x && a.normal.y == b.normal.y && a.normal.z == b.normal.z && a.color == b.color;
}

}  // namespace

Mesh::Mesh() : id_(nextMeshId.fetch_add(1)) {}

void Mesh::Clear() {
    vertices.clear();
    indices.clear();
    MarkChanged();
}

void Mesh::ShareCorners() {
    std::vector<MeshVertex> shared;
    std::vector<bool> claimed;  // the last vertex of some face: its normal and colour are that face's
    std::unordered_multimap<std::uint64_t, std::uint32_t> atPosition;
    std::vector<std::uint32_t> sharedIndices;
    shared.reserve(vertices.size() / 2);
    sharedIndices.reserve(indices.size());
    // Visits the shared vertices at p until visit returns true; the found index, or none.
    constexpr std::uint32_t kNone = ~0u;
    auto find = [&](const Vector3& p, auto&& visit) {
        auto [it, end] = atPosition.equal_range(PositionKey(p));
        for (; it != end; ++it)
            if (SamePosition(shared[it->second].position, p) && visit(it->second)) return it->second;
        return kNone;
    };
    auto add = [&](const MeshVertex& v, bool last) {
        const auto index = static_cast<std::uint32_t>(shared.size());
        shared.push_back(v);
        claimed.push_back(last);
        atPosition.emplace(PositionKey(v.position), index);
        return index;
    };
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const MeshVertex corners[3] = {vertices[indices[t]], vertices[indices[t + 1]], vertices[indices[t + 2]]};
        MeshVertex look = corners[2];  // what the face shows is on its last vertex
        // Turning the corners round keeps the winding; pick the turn whose last corner can be a vertex
        // that already ends a face of the same look, else one no face ends on yet, else a new one.
        int turn = 0;
        std::uint32_t last = kNone;
        for (int pass = 0; pass < 2 && last == kNone; ++pass) {
            for (int k = 0; k < 3 && last == kNone; ++k) {
                last = find(corners[(k + 2) % 3].position, [&](std::uint32_t i) {
                    return pass == 0 ? claimed[i] && SameLook(shared[i], look) : !claimed[i];
                });
                if (last != kNone) turn = k;
            }
        }
        if (last == kNone) {
            last = add(look, true);
        } else if (!claimed[last]) {
            shared[last].normal = look.normal;
            shared[last].color = look.color;
            claimed[last] = true;
        }
        for (int c = 0; c < 2; ++c) {
            const MeshVertex& corner = corners[(turn + c) % 3];
            std::uint32_t index = find(corner.position, [](std::uint32_t) { return true; });
            if (index == kNone) index = add(corner, false);
            sharedIndices.push_back(index);
        }
        sharedIndices.push_back(last);
    }
    vertices = std::move(shared);
    indices = std::move(sharedIndices);
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        boundsCentre_ = Vector3::zero;
        boundsRadius_ = 0;
        return;
    }
    Vector3 low = vertices.front().position;
    Vector3 high = low;
    for (const MeshVertex& v : vertices) {
        low = Vector3::Min(low, v.position);
        high = Vector3::Max(high, v.position);
    }
    boundsCentre_ = (low + high) * 0.5f;
    float radius2 = 0;
    for (const MeshVertex& v : vertices) radius2 = std::max(radius2, (v.position - boundsCentre_).sqrMagnitude());
    boundsRadius_ = std::sqrt(radius2);
}

}  // namespace engine
