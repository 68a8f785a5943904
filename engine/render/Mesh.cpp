#include "engine/render/Mesh.h"

#include <atomic>
#include <cmath>

namespace engine {
namespace {

std::atomic<std::uint64_t> nextMeshId{1};

}  // namespace

Mesh::Mesh() : id_(nextMeshId.fetch_add(1)) {}

void Mesh::Clear() {
    vertices.clear();
    indices.clear();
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
