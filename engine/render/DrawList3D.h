#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class Mesh;

// One lit renderer: the first three rows of its object's matrix and its tint.
struct Instance3D {
    float rows[12];
    Color32 tint;
};

// Renderers sharing one mesh: a run of the sorted instances, drawn as one instanced draw. The ground's
// batches come first.
struct MeshBatch3D {
    const Mesh* mesh = nullptr;
    std::uint32_t firstInstance = 0;
    std::uint32_t instanceCount = 0;
};

// One sea, waved in the water material.
struct WaterDraw3D {
    const Mesh* mesh = nullptr;
    Matrix4x4 model;
    Color color;
    float waveHeight = 0, waveLength = 1, waveSpeed = 0;
};

// A corner of a particle or trail quad, in world space.
struct BillboardVertex {
    Vector3 position;
    Vector2 uv;
    Color32 color;
};

// What one camera sees, gathered by the render front and handed to the back-end, which only uploads
// and draws it: the view, the light and air, the lit instances sorted by mesh, the seas, and the
// particle and trail quads (alpha blended and additive), four vertices each.
class DrawList3D {
public:
    struct View {
        Matrix4x4 viewProjection;
        Vector3 cameraPosition;
        CameraClearFlags clearFlags = CameraClearFlags::Sky;
        Color backgroundColor;
        Vector3 towardsLight = Vector3::up;
        Color lightColor = Color::black;  // the sun's colour times its intensity and the look's scale
        Environment environment;
        float time = 0;  // scaled seconds, for the waves
    };

    void Clear();
    void SetView(const View& view) { view_ = view; }
    // Instances are added in any order; SortInstances groups them by mesh into batches.
    void AddInstance(const Mesh& mesh, const Matrix4x4& model, Color32 tint);
    void SortInstances();
    void AddWater(const WaterDraw3D& water) { waters_.push_back(water); }
    // Corners a, b (at v0) and c, d (at v1), in drawing order around the quad.
    void AddQuad(bool additive, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, Color32 colorAB,
                 Color32 colorCD, float v0, float v1);
    void AddParticles(int count) { particleCount_ += count; }

    const View& view() const { return view_; }
    const std::vector<Instance3D>& instances() const { return instances_; }
    const std::vector<MeshBatch3D>& batches() const { return batches_; }
    const std::vector<WaterDraw3D>& waters() const { return waters_; }
    const std::vector<BillboardVertex>& quads(bool additive) const { return additive ? additive_ : alpha_; }
    int particleCount() const { return particleCount_; }

private:
    struct Item {
        std::uint64_t meshId;
        bool ground;
        const Mesh* mesh;
        Instance3D instance;
    };

    View view_;
    std::vector<Item> items_;
    std::vector<Instance3D> instances_;
    std::vector<MeshBatch3D> batches_;
    std::vector<WaterDraw3D> waters_;
    std::vector<BillboardVertex> alpha_, additive_;
    int particleCount_ = 0;
};

}  // namespace engine
