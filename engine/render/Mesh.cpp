#include "engine/render/Mesh.h"

#include <atomic>
#include <bit>
#include <cmath>
#include <unordered_map>

namespace engine {
namespace {

std::atomic<std::uint64_t> nextMeshId{1};

// Vertices are welded by their exact bits, so looking one up never scans.
struct CornerKey {
    std::uint32_t bits[7] = {};  // position, then (for a face's look) normal and colour
    bool operator==(const CornerKey&) const = default;
};

struct CornerKeyHash {
    std::size_t operator()(const CornerKey& k) const {
        std::uint64_t h = 0xcbf29ce484222325ull;
        for (std::uint32_t b : k.bits) h = (h ^ b) * 0x100000001b3ull;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

CornerKey PositionKey(const Vector3& p) {
    CornerKey key;
    key.bits[0] = std::bit_cast<std::uint32_t>(p.x);
    key.bits[1] = std::bit_cast<std::uint32_t>(p.y);
    key.bits[2] = std::bit_cast<std::uint32_t>(p.z);
    return key;
}

CornerKey LookKey(const Vector3& p, const MeshVertex& look) {
    CornerKey key = PositionKey(p);
    key.bits[3] = std::bit_cast<std::uint32_t>(look.normal.x);
    key.bits[4] = std::bit_cast<std::uint32_t>(look.normal.y);
    key.bits[5] = std::bit_cast<std::uint32_t>(look.normal.z);
    key.bits[6] = std::bit_cast<std::uint32_t>(look.color);
    return key;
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
    // The first vertex at each position (if it ends no face, none other is there), and the vertex
    // that ends faces of each position and look.
    std::unordered_map<CornerKey, std::uint32_t, CornerKeyHash> firstAt, endsLook;
    std::vector<std::uint32_t> sharedIndices;
    shared.reserve(vertices.size() / 2);
    sharedIndices.reserve(indices.size());
    auto add = [&](const MeshVertex& v, bool last) {
        const auto index = static_cast<std::uint32_t>(shared.size());
        shared.push_back(v);
        claimed.push_back(last);
        firstAt.try_emplace(PositionKey(v.position), index);
        if (last) endsLook.try_emplace(LookKey(v.position, v), index);
        return index;
    };
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const MeshVertex corners[3] = {vertices[indices[t]], vertices[indices[t + 1]], vertices[indices[t + 2]]};
        const MeshVertex& look = corners[2];  // what the face shows is on its last vertex
        // Turning the corners round keeps the winding; pick the turn whose last corner can be a vertex
        // that already ends a face of the same look, else one that ends none yet, else a new one.
        int turn = -1;
        std::uint32_t last = 0;
        for (int k = 0; k < 3 && turn < 0; ++k) {
            if (auto it = endsLook.find(LookKey(corners[(k + 2) % 3].position, look)); it != endsLook.end()) {
                turn = k;
                last = it->second;
            }
        }
        for (int k = 0; k < 3 && turn < 0; ++k) {
            const Vector3& p = corners[(k + 2) % 3].position;
            if (auto it = firstAt.find(PositionKey(p)); it != firstAt.end() && !claimed[it->second]) {
                turn = k;
                last = it->second;
                shared[last].normal = look.normal;
                shared[last].color = look.color;
                claimed[last] = true;
                endsLook.try_emplace(LookKey(p, look), last);
            }
        }
        if (turn < 0) {
            turn = 0;
            last = add(look, true);
        }
        for (int c = 0; c < 2; ++c) {
            const MeshVertex& corner = corners[(turn + c) % 3];
            auto it = firstAt.find(PositionKey(corner.position));
            sharedIndices.push_back(it != firstAt.end() ? it->second : add(corner, false));
        }
        sharedIndices.push_back(last);
    }
    vertices = std::move(shared);
    indices = std::move(sharedIndices);
    MarkChanged();
}

void Mesh::RecalculateBounds() { boundsRadius_ = BoundingSphere(vertices, 0, boundsCentre_); }

float Mesh::BoundingSphere(const std::vector<MeshVertex>& vertices, std::size_t first, Vector3& centre) {
    if (first >= vertices.size()) {
        centre = Vector3::zero;
        return 0;
    }
    Vector3 low = vertices[first].position;
    Vector3 high = low;
    for (std::size_t i = first; i < vertices.size(); ++i) {
        low = Vector3::Min(low, vertices[i].position);
        high = Vector3::Max(high, vertices[i].position);
    }
    centre = (low + high) * 0.5f;
    float radius2 = 0;
    for (std::size_t i = first; i < vertices.size(); ++i)
        radius2 = std::max(radius2, (vertices[i].position - centre).sqrMagnitude());
    return std::sqrt(radius2);
}

}  // namespace engine
