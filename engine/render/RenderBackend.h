#pragma once

#include <string>

#include "engine/render/RenderBackendKind.h"

namespace engine {

// Where frames go: a window, an offscreen framebuffer, or nowhere. Chosen once at start by the
// RenderSystem; components never see it. Back-ends with GL have a current context once made.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual RenderBackendKind kind() const = 0;
    virtual bool HasGL() const { return false; }
    virtual bool IsEmbedded() const { return false; }   // an OpenGL ES context: shaders say "300 es"
    virtual unsigned framebuffer() const { return 0; }  // the GL framebuffer frames are drawn into
    virtual unsigned readFramebuffer() const { return framebuffer(); }  // the one a finished frame is read from
    virtual int samples() const { return 0; }                          // multisampling: samples per pixel, 0 off
    virtual void Resolve() {}  // makes the drawn frame readable (a multisampled frame is resolved)
    virtual int width() const = 0;
    virtual int height() const = 0;

    // Per frame
    virtual void PumpEvents() {}  // window events: closing, resizing
    virtual void Present() {}     // shows the finished frame (swaps); after it the frame is gone
    virtual void SetTitle(const std::string& /*title*/) {}
    bool closeRequested() const { return closeRequested_; }

protected:
    bool closeRequested_ = false;
};

}  // namespace engine
