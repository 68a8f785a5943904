#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

struct SDL_Window;

namespace engine {

// An SDL2 window with an OpenGL 3.3 core context. Swaps at Present, paced by vsync when asked.
// It drains SDL's event queue each frame: closing asks the run to end, resizing changes the size;
// the input layer sees the same events through its own event watch.
class WindowBackend final : public RenderBackend {
public:
    struct Options {
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
        bool vsync = true;
        int samples =
            -1;  // multisampling (-1: 4 on a GPU, off on a software GL); a display that offers none gets a plain window
        std::string title = "Contrail";
    };

    // nullptr and the reason in error when there is no display or no suitable GL.
    static std::unique_ptr<WindowBackend> Create(const Options& options, std::string& error);
    ~WindowBackend() override;

    RenderBackendKind kind() const override { return RenderBackendKind::Window; }
    bool HasGL() const override { return true; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    int samples() const override { return samples_; }
    void PumpEvents() override;
    void Present() override;
    void SetTitle(const std::string& title) override;

private:
    WindowBackend() = default;
    bool Init(const Options& options, std::string& error);
    void ReadDrawableSize();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool videoStarted_ = false;
    bool vsync_ = true;
    bool paced_ = false;  // the swap waits for the display
    int refreshRate_ = 60;
    std::chrono::steady_clock::time_point lastPresent_{};
    int width_ = 0;
    int height_ = 0;
    int samples_ = 0;
};

}  // namespace engine
