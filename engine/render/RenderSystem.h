#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/render/FrameStats.h"
#include "engine/render/RenderBackendKind.h"

namespace engine {

class DrawList3D;
class GLRenderer;
class MeshLibrary;
class RenderBackend;
class SceneGatherer;
struct RgbImage;

// Draws the frame: the scene at OnRender (every enabled camera by depth), the 2D overlay on top at
// OnGUIEnd, and shows it at OnEndOfFrame, so end-of-frame routines can still read the finished
// frame. The back-end is chosen once, here; a window or offscreen context that can't be had falls
// back (window to offscreen is not tried: window to null) with one log line.
class RenderSystem final : public EngineSystem {
public:
    struct Options {
        RenderBackendKind backend = RenderBackendKind::Null;
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
        bool vsync = true;
        bool frameTimes = false;  // a frame-time readout in the log (and the window's title) each second
        int samples = -1;         // multisampling where the GL offers it; 0 off; -1: 4 on a GPU, off on a software GL
    };

    explicit RenderSystem(const Options& options);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    static RenderSystem& Instance();  // outside a run: logs an error and aborts
    static bool HasInstance() { return instance_ != nullptr; }

    // Frame hooks
    void OnFrameBegin() override;
    void OnRender() override;
    void OnGUIEnd() override;
    void OnEndOfFrame() override;
    void OnHeldFrame(float seconds) override;  // the overlay alone: what holds the game covers it

    // Capture: the frame as drawn so far (after OnGUIEnd: with its interface), at the screen's
    // exact size. Without a picture (null back-end) the image is black; false then.
    bool ReadFrame(RgbImage& out);
    bool WritePng(const std::filesystem::path& file);  // false and one log line when it fails
    // Writes the frame shown last before it is swapped away: at the end of the frame in which
    // quitting was asked for, or when the run ends (WriteScreenshotIfPending).
    void SetScreenshotOnExit(std::filesystem::path file) { screenshotFile_ = std::move(file); }
    bool WriteScreenshotIfPending();
    bool screenshotPending() const { return !screenshotFile_.empty(); }

    void Finish();  // waits until the GL has drawn everything (benchmarks)

    // Queries
    RenderBackendKind backend() const;
    int samples() const;  // samples per pixel the back-end draws with; 0 single-sampled
    bool hasPicture() const { return renderer_ != nullptr; }
    const FrameStats& lastFrame() const { return lastFrame_; }
    int drawCalls() const { return lastFrame_.drawCalls; }
    MeshLibrary& meshes() { return *meshes_; }
    void SetFrameTimes(bool on) { frameTimes_ = on; }

private:
    void ReportFrameTime();

    static inline RenderSystem* instance_ = nullptr;
    std::unique_ptr<RenderBackend> backend_;
    std::unique_ptr<GLRenderer> renderer_;
    std::unique_ptr<MeshLibrary> meshes_;
    std::unique_ptr<SceneGatherer> gatherer_;
    std::unique_ptr<DrawList3D> scene_;
    FrameStats lastFrame_;
    std::filesystem::path screenshotFile_;
    bool frameDrawn_ = false;
    bool frameTimes_ = false;
    double frameCpu_ = 0;
    std::chrono::steady_clock::time_point lastPresent_{};
    std::chrono::steady_clock::time_point reportStart_{};
    int reportFrames_ = 0;
    double reportFrameSeconds_ = 0;
    double reportCpuMilliseconds_ = 0;
};

}  // namespace engine
