#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList3D.h"
#include "engine/render/FrameStats.h"
#include "engine/render/RgbImage.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

class DrawList2D;
class Mesh;
class Texture;

// Draws frames with GL: each camera's DrawList3D, then the 2D overlay; reads frames back. It only
// uploads and draws: each mesh batch is one instanced draw; every particle and trail one or two
// draws; the overlay one draw per texture and clip change. Needs a current context (the back-end's).
class GLRenderer {
public:
    explicit GLRenderer(bool embedded);  // embedded: an OpenGL ES context
    ~GLRenderer();
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // A frame
    void BeginFrame(unsigned framebuffer, int width, int height);
    void DrawScene(const DrawList3D& list);  // one camera's view, as the render front gathered it
    void ClearWithoutCamera();
    void DrawOverlay(const DrawList2D& list);
    void EndFrame();  // lets go of what went unused for a while
    void Finish();    // waits for the GL to finish drawing (benchmarks)

    // The whole frame as RGB, row 0 at the top.
    void ReadFrame(unsigned framebuffer, RgbImage& out);  // a resolved (single-sampled) framebuffer

    FrameStats& stats() { return stats_; }

private:
    struct GpuMesh {
        unsigned vao = 0, vertexBuffer = 0, indexBuffer = 0;
        int indexCount = 0;
        std::uint64_t revision = 0;
        std::int64_t lastUsed = 0;
    };
    struct GpuTexture {
        unsigned id = 0;
        std::uint64_t revision = 0;
        std::int64_t lastUsed = 0;
    };

    bool BuildPrograms(bool embedded);
    GpuMesh& Upload(const Mesh& mesh, bool instanced);
    unsigned TextureFor(const Texture* texture);
    void DrawSky(const DrawList3D::View& view);
    void DrawWater(const DrawList3D& list);
    void DrawBillboards(const DrawList3D& list);
    void FlushBillboards(const std::vector<BillboardVertex>& vertices, bool additive);
    void SetLightUniforms(const ShaderProgram& program, const DrawList3D::View& view);
    void EnsureQuadIndices(std::size_t quads);

    std::string error_;
    ShaderProgram lit_, ground_, water_, sky_, billboard_, overlay_;
    int groundCell_ = -1;  // the ground shader's uCell
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;  // by serial, as meshes are by id
    std::vector<std::uint8_t> readback_;
    unsigned instanceBuffer_ = 0;
    std::size_t instanceCapacity_ = 0;
    unsigned billboardVao_ = 0, billboardBuffer_ = 0, quadIndexBuffer_ = 0;
    std::size_t billboardCapacity_ = 0, quadCapacity_ = 0;
    unsigned overlayVao_ = 0, overlayVertexBuffer_ = 0, overlayIndexBuffer_ = 0;
    std::size_t overlayVertexCapacity_ = 0, overlayIndexCapacity_ = 0;
    unsigned emptyVao_ = 0;
    std::shared_ptr<Texture> white_, soft_;
    unsigned framebuffer_ = 0;
    int width_ = 1, height_ = 1;
    std::int64_t frame_ = 0;
    FrameStats stats_;
};

}  // namespace engine
