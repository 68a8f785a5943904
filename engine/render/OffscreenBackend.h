#pragma once

#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

namespace engine {

// OpenGL ES 3.0 through EGL on Mesa's surfaceless platform: no display and no GPU needed (llvmpipe).
// Frames are drawn into a framebuffer of colour and depth renderbuffers of a fixed size.
class OffscreenBackend final : public RenderBackend {
public:
    // nullptr and the reason in error when EGL or the context can't be had.
    static std::unique_ptr<OffscreenBackend> Create(int width, int height, std::string& error);
    ~OffscreenBackend() override;

    RenderBackendKind kind() const override { return RenderBackendKind::Offscreen; }
    bool HasGL() const override { return true; }
    bool IsEmbedded() const override { return true; }
    unsigned framebuffer() const override { return framebuffer_; }
    int width() const override { return width_; }
    int height() const override { return height_; }

private:
    OffscreenBackend() = default;
    bool Init(int width, int height, std::string& error);

    void* display_ = nullptr;  // EGLDisplay
    void* context_ = nullptr;  // EGLContext
    unsigned framebuffer_ = 0;
    unsigned colour_ = 0;
    unsigned depth_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
