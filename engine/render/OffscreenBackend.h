#pragma once

#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

namespace engine {

// OpenGL ES 3.0 through EGL on Mesa's surfaceless platform: no display and no GPU needed (llvmpipe).
// Frames are drawn into a framebuffer of colour and depth renderbuffers of a fixed size.
class OffscreenBackend final : public RenderBackend {
public:
    // nullptr and the reason in error when EGL or the context can't be had. samples > 1 draws
    // multisampled (as many as the GL offers, at most that many), resolved before a frame is read;
    // gl::kDefaultSamples picks by the GL (gl::SamplesFor).
    static std::unique_ptr<OffscreenBackend> Create(int width, int height, int samples, std::string& error);
    ~OffscreenBackend() override;

    RenderBackendKind kind() const override { return RenderBackendKind::Offscreen; }
    bool HasGL() const override { return true; }
    bool IsEmbedded() const override { return true; }
    unsigned framebuffer() const override { return multisampled_ ? multisampled_ : framebuffer_; }
    unsigned readFramebuffer() const override { return framebuffer_; }
    int samples() const override { return samples_; }
    void Resolve() override;
    int width() const override { return width_; }
    int height() const override { return height_; }

private:
    OffscreenBackend() = default;
    bool Init(int width, int height, int samples, std::string& error);
    void InitMultisampling(int samples);

    void* display_ = nullptr;  // EGLDisplay
    void* context_ = nullptr;  // EGLContext
    unsigned framebuffer_ = 0;
    unsigned colour_ = 0;
    unsigned depth_ = 0;
    unsigned multisampled_ = 0;  // the framebuffer drawn into when multisampling, else 0
    unsigned multisampledColour_ = 0;
    unsigned multisampledDepth_ = 0;
    int samples_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
