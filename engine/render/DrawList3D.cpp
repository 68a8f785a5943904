/*
 * Collects what one camera draws. AddInstance files each renderer as an item, and SortInstances
 * turns the items into the instance array and its batches, so it must run after the last
 * AddInstance and before the batches are read. Quads go straight into the alpha or additive list.
 */
#include "engine/render/DrawList3D.h"

#include <algorithm>

#include "engine/render/Mesh.h"

namespace engine {

void DrawList3D::Clear() {
    view_ = View{};
    items_.clear();
    instances_.clear();
    batches_.clear();
    waters_.clear();
    alpha_.clear();
    additive_.clear();
    particleCount_ = 0;
}

void DrawList3D::AddInstance(const Mesh& mesh, const Matrix4x4& model, Color32 tint) {
    Item item;
    item.meshId = mesh.id();
    item.ground = mesh.groundCell.x != 0;
    item.mesh = &mesh;
    // An affine matrix's fourth row is 0, 0, 0, 1, so three rows carry it whole.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) item.instance.rows[row * 4 + column] = model(row, column);
    }
    item.instance.tint = tint;
    items_.push_back(item);
}

void DrawList3D::SortInstances() {
    // The ground first, in its own shader; then the other meshes.
    std::sort(items_.begin(), items_.end(),
              [](const Item& a, const Item& b) { return a.ground != b.ground ? a.ground : a.meshId < b.meshId; });
    instances_.clear();
    batches_.clear();
    for (const Item& item : items_) {
        // Mesh ids 7, 3, 7 sort to 3, 7, 7 and give two batches: first 0 with count 1, then first
        // 1 with count 2.
        if (batches_.empty() || batches_.back().mesh->id() != item.meshId) {
            batches_.push_back({item.mesh, static_cast<std::uint32_t>(instances_.size()), 0});
        }
        ++batches_.back().instanceCount;
        instances_.push_back(item.instance);
    }
}

void DrawList3D::AddQuad(bool additive, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                         Color32 colorAB, Color32 colorCD, float v0, float v1) {
    std::vector<BillboardVertex>& out = additive ? additive_ : alpha_;
    out.push_back({a, Vector2(0, v0), colorAB});
    out.push_back({b, Vector2(1, v0), colorAB});
    out.push_back({c, Vector2(1, v1), colorCD});
    out.push_back({d, Vector2(0, v1), colorCD});
}

}  // namespace engine
