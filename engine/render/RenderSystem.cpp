/*
 * Runs the picture side of each frame and owns the backend, the GL renderer and the gathered
 * scene. The constructor falls back to a null backend when the wanted one or its renderer fails,
 * so backend_ is set from then on, while renderer_ is null whenever nothing can be drawn. A frame
 * goes through OnFrameBegin, OnRender for the cameras, OnGUIEnd for the overlay and the resolve,
 * and OnEndOfFrame for statistics, a last screenshot and presenting. frameDrawn_ and frameCpu_
 * carry state between these steps.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scratch.h"
#include "engine/core/SystemInstance.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList3D.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/ImageFile.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/NullBackend.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/Overlay.h"
#include "engine/render/RgbImage.h"
#include "engine/render/SceneGatherer.h"
#include "engine/render/Screen.h"
#include "engine/render/WindowBackend.h"

namespace engine {
namespace {

using WallClock = std::chrono::steady_clock;

double MillisecondsSince(WallClock::time_point start) {
    return std::chrono::duration<double, std::milli>(WallClock::now() - start).count();
}

const char* KindName(RenderBackendKind kind) {
    switch (kind) {
        case RenderBackendKind::Window:
            return "window";
        case RenderBackendKind::Offscreen:
            return "offscreen";
        default:
            return "null";
    }
}

}  // namespace

RenderSystem::RenderSystem(const Options& options)
    : meshes_(std::make_unique<MeshLibrary>()),
      gatherer_(std::make_unique<SceneGatherer>()),
      scene_(std::make_unique<DrawList3D>()),
      frameTimes_(options.frameTimes) {
    std::string error;
    if (options.backend == RenderBackendKind::Window) {
        WindowBackend::Options w;
        w.width = options.width;
        w.height = options.height;
        w.fullscreen = options.fullscreen;
        w.vsync = options.vsync;
        w.samples = options.samples;
        backend_ = WindowBackend::Create(w, error);
    } else if (options.backend == RenderBackendKind::Offscreen) {
        backend_ = OffscreenBackend::Create(options.width, options.height, options.samples, error);
    }
    // A failed backend costs only the picture: the program goes on and logs the reason. Asking for
    // the null backend gives no warning.
    if (!backend_ && options.backend != RenderBackendKind::Null) {
        Debug::LogWarning(std::string("Rendering: no ") + KindName(options.backend) + " (" + error +
                          "); drawing nothing");
    }
    if (backend_) {
        // The renderer is made after the backend because it needs the current GL context that
        // comes with it.
        renderer_ = std::make_unique<GLRenderer>(backend_->IsEmbedded());
        if (!renderer_->ok()) {
            Debug::LogWarning("Rendering: " + renderer_->error() + "; drawing nothing");
            renderer_.reset();
            backend_.reset();
        }
    }
    if (!backend_) backend_ = std::make_unique<NullBackend>(options.width, options.height);
    // Uses the backend's own size, which can differ from the options: the offscreen one raises
    // sizes below 1 to 1.
    Screen::SetSize(backend_->width(), backend_->height());
    instance_ = this;
    reportStart_ = WallClock::now();
}

RenderSystem::~RenderSystem() {
    renderer_.reset();  // GL objects go while the context is still there
    backend_.reset();
    // Cleared only if it still points here, so that a newer system stays registered.
    if (instance_ == this) instance_ = nullptr;
}

RenderSystem& RenderSystem::Instance() { return RunningInstance(instance_, "No RenderSystem is running"); }

RenderBackendKind RenderSystem::backend() const { return backend_->kind(); }

int RenderSystem::samples() const { return backend_->samples(); }

void RenderSystem::OnFrameBegin() {
    backend_->PumpEvents();
    // Closing the window only requests a quit; the frame still runs through its remaining steps.
    if (backend_->closeRequested() && Engine::HasCurrent()) Engine::Current().RequestQuit();
    frameDrawn_ = false;
    frameCpu_ = 0;
}

void RenderSystem::OnRender() {
    if (!renderer_) return;
    const auto start = WallClock::now();
    renderer_->BeginFrame(backend_->framebuffer(), backend_->width(), backend_->height());
    // Cameras by depth; few, so a small sort each frame.
    Scratch<Camera*> cameras;
    cameras->assign(Camera::allCameras().begin(), Camera::allCameras().end());
    // Lower depths are drawn first, so a camera at 1 draws after one at 0. The stable sort keeps
    // cameras of equal depth in their listed order from frame to frame.
    std::stable_sort(cameras->begin(), cameras->end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    if (cameras->empty()) renderer_->ClearWithoutCamera();
    for (Camera* camera : *cameras) {
        const auto gatherStart = WallClock::now();
        // All cameras share scene_, so each one has to be drawn before the next is gathered.
        gatherer_->Gather(*camera, *meshes_, *scene_);
        renderer_->stats().gatherMilliseconds += MillisecondsSince(gatherStart);
        renderer_->DrawScene(*scene_);
    }
    frameDrawn_ = true;
    frameCpu_ += MillisecondsSince(start);
}

void RenderSystem::OnGUIEnd() {
    if (!renderer_) return;
    const auto start = WallClock::now();
    // Without a drawn scene this frame, the target still has to be begun and cleared before the
    // overlay goes on top.
    if (!frameDrawn_) {
        renderer_->BeginFrame(backend_->framebuffer(), backend_->width(), backend_->height());
        renderer_->ClearWithoutCamera();
        frameDrawn_ = true;
    }
    renderer_->DrawOverlay(Overlay::List());
    // Comes after the overlay, so that the readable picture includes it.
    backend_->Resolve();
    frameCpu_ += MillisecondsSince(start);
}

// Ends a frame without gathering the cameras: if OnRender hasn't drawn since OnFrameBegin, the
// overlay goes onto a cleared picture.
void RenderSystem::OnHeldFrame(float) {
    OnGUIEnd();
    OnEndOfFrame();
}

void RenderSystem::OnEndOfFrame() {
    if (renderer_) {
        renderer_->stats().cpuMilliseconds = frameCpu_;
        // Copied before EndFrame, as ReportFrameTime reads these figures later.
        lastFrame_ = renderer_->stats();
        if (!screenshotFile_.empty() && Engine::HasCurrent() && Engine::Current().quitRequested()) {
            // On the way out the pending screenshot is taken before Present, after which the frame
            // can no longer be read. Otherwise it stays pending.
            WriteScreenshotIfPending();
        }
        renderer_->EndFrame();
    }
    backend_->Present();
    if (frameTimes_) ReportFrameTime();
}

void RenderSystem::ReportFrameTime() {
    const auto now = WallClock::now();
    // The first call has no earlier frame to measure from, so it only records the time.
    if (lastPresent_ != WallClock::time_point{}) {
        reportFrameSeconds_ += std::chrono::duration<double>(now - lastPresent_).count();
        reportCpuMilliseconds_ += lastFrame_.cpuMilliseconds;
        ++reportFrames_;
    }
    lastPresent_ = now;
    if (reportFrames_ == 0 || std::chrono::duration<double>(now - reportStart_).count() < 1.0) return;
    char line[160];
    // Times are averages over the period: 60 frames in 1.2 seconds give 20 ms and 50 fps. The draw
    // calls are those of the last frame alone.
    std::snprintf(line, sizeof line, "Frame %.2f ms (%.0f fps), renderer %.2f ms, %d draw calls",
                  reportFrameSeconds_ * 1000.0 / reportFrames_, reportFrames_ / reportFrameSeconds_,
                  reportCpuMilliseconds_ / reportFrames_, lastFrame_.drawCalls);
    Debug::Log(line);
    backend_->SetTitle(std::string("Contrail - ") + line);
    reportStart_ = now;
    reportFrames_ = 0;
    reportFrameSeconds_ = 0;
    reportCpuMilliseconds_ = 0;
}

// Without a renderer the result is false but out is still a valid black picture of the screen's
// size, three bytes per pixel: 4 by 2 gives 24 zeros.
bool RenderSystem::ReadFrame(RgbImage& out) {
    if (!renderer_) {
        out.width = Screen::width();
        out.height = Screen::height();
        out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 3, 0);
        return false;
    }
    renderer_->ReadFrame(backend_->readFramebuffer(), out);
    return true;
}

bool RenderSystem::WritePng(const std::filesystem::path& file) {
    RgbImage image;
    // The result is ignored on purpose, so a black picture is written when there is no renderer.
    // The return value tells only how writing the file went.
    ReadFrame(image);
    return ImageFile::WritePng(image, file);
}

bool RenderSystem::WriteScreenshotIfPending() {
    if (screenshotFile_.empty()) return false;
    // The request is taken before writing, so a failed write is not tried again. A moved-from path
    // has no specified value, hence the clear that follows.
    const std::filesystem::path file = std::move(screenshotFile_);
    screenshotFile_.clear();
    if (!renderer_) Debug::LogWarning("Rendering: no picture to capture for '" + file.string() + "' (null renderer)");
    return WritePng(file);
}

void RenderSystem::Finish() {
    if (renderer_) renderer_->Finish();
}

}  // namespace engine
