/*
 * Opens a surfaceless EGL display, makes an OpenGL ES 3.0 context current and builds the
 * framebuffers that frames are drawn into. Create runs Init once. Init works in strict order,
 * since each step needs the one before: display, context, GL entry points, plain framebuffer, then
 * optional multisampling. Each handle goes into its member as soon as it exists, so the destructor
 * can undo a setup that stopped halfway. When multisampling is on, drawing goes to one framebuffer
 * and Resolve copies the picture into the plain one, which is the one read.
 */
#include "engine/render/OffscreenBackend.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "engine/render/GL.h"

namespace engine {
namespace {

// Adapts EGL's function pointer type to the untyped pointer the GL loader works with.
void* EglProc(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

// Keeps Mesa's DRI driver mapped after eglTerminate unloads it, so that what it leaves behind at
// exit can still be told apart (and set aside) by the leak checker in sanitizer builds.
void PinDriver() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so")) {
                // RTLD_NOLOAD opens the library only if it is already mapped, and RTLD_NODELETE
                // then marks that mapping as permanent. The handle is dropped on purpose, since
                // nothing is ever to close it.
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            // Zero tells dl_iterate_phdr to go on to the next library.
            return 0;
        },
        nullptr);
}

}  // namespace

std::unique_ptr<OffscreenBackend> OffscreenBackend::Create(int width, int height, int samples, std::string& error) {
    std::unique_ptr<OffscreenBackend> backend(new OffscreenBackend());
    // On failure the half-built backend is destroyed here, and its destructor releases whatever
    // Init had already stored.
    if (!backend->Init(width, height, samples, error)) return nullptr;
    return backend;
}

bool OffscreenBackend::Init(int width, int height, int samples, std::string& error) {
    // Sizes below 1 become 1, as a zero-sized attachment would leave the framebuffer incomplete: 0
    // by -5 gives 1 by 1.
    width_ = width < 1 ? 1 : width;
    height_ = height < 1 ? 1 : height;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        error = "EGL has no eglGetPlatformDisplayEXT";
        return false;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        error = "EGL's surfaceless platform is not available";
        return false;
    }
    // Stored only once eglInitialize has succeeded, so the destructor terminates only a display
    // that was initialised.
    display_ = display;
    // Has to come after eglInitialize, because PinDriver finds only libraries that are already
    // loaded.
    PinDriver();
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = "EGL can't bind OpenGL ES";
        return false;
    }
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // Having no matching config is not an error: a null config asks for a context without one,
    // which works where EGL supports that. If it doesn't, eglCreateContext fails and is reported
    // below.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1) config = nullptr;
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        error = "EGL couldn't create an OpenGL ES 3.0 context";
        return false;
    }
    context_ = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        error = "EGL couldn't make the context current without a surface";
        return false;
    }
    // Load returns the name of the first entry point it can't find, or null when all are there.
    // The gl:: calls below depend on it.
    if (const char* missing = gl::Load(&EglProc)) {
        error = std::string("the GL entry point ") + missing + " is missing";
        return false;
    }
    gl::GenRenderbuffers(1, &colour_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, colour_);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    gl::GenRenderbuffers(1, &depth_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, depth_);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    gl::GenFramebuffers(1, &framebuffer_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the offscreen framebuffer is incomplete";
        return false;
    }
    // From here on nothing can fail Init: without multisampling the plain framebuffer is drawn
    // into directly.
    samples = gl::SamplesFor(samples, gl::IsSoftware());
    if (samples > 1) InitMultisampling(samples);
    return true;
}

// Frames are drawn into multisampled renderbuffers and resolved into the plain ones; a GL that offers
// no multisampling (or a framebuffer it can't complete) leaves drawing single-sampled.
void OffscreenBackend::InitMultisampling(int samples) {
    GLint most = 0;
    gl::GetIntegerv(GL_MAX_SAMPLES, &most);
    // The GL's limit caps the request: 8 wanted with a limit of 4 gives 4. A result below 2 leaves
    // samples_ at 0, which means off.
    samples = samples < most ? samples : most;
    if (samples < 2) return;
    gl::GenRenderbuffers(1, &multisampledColour_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, multisampledColour_);
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width_, height_);
    gl::GenRenderbuffers(1, &multisampledDepth_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, multisampledDepth_);
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width_, height_);
    gl::GenFramebuffers(1, &multisampled_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, multisampled_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, multisampledColour_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, multisampledDepth_);
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        gl::DeleteFramebuffers(1, &multisampled_);
        gl::DeleteRenderbuffers(1, &multisampledColour_);
        gl::DeleteRenderbuffers(1, &multisampledDepth_);
        // framebuffer(), Resolve and the destructor all test multisampled_, so it must be 0 again
        // for them to fall back to the plain framebuffer.
        multisampled_ = multisampledColour_ = multisampledDepth_ = 0;
        return;
    }
    samples_ = samples;
}

// Copies colour only, so depth is not available in the plain framebuffer. Both rectangles are the
// same because OpenGL ES doesn't allow a multisampled blit to scale or move the picture.
void OffscreenBackend::Resolve() {
    if (!multisampled_) return;
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    gl::BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Binds the multisampled framebuffer for both reading and drawing again, so that later drawing
    // doesn't land in the resolved picture.
    gl::BindFramebuffer(GL_FRAMEBUFFER, multisampled_);
}

OffscreenBackend::~OffscreenBackend() {
    // The GL function pointer is null until gl::Load has filled it, as when Init stopped earlier.
    // Names still at 0 are ignored by the GL's delete calls.
    if (context_ && gl::DeleteFramebuffers) {
        gl::DeleteFramebuffers(1, &framebuffer_);
        gl::DeleteRenderbuffers(1, &colour_);
        gl::DeleteRenderbuffers(1, &depth_);
        if (multisampled_) {
            gl::DeleteFramebuffers(1, &multisampled_);
            gl::DeleteRenderbuffers(1, &multisampledColour_);
            gl::DeleteRenderbuffers(1, &multisampledDepth_);
        }
    }
    if (display_) {
        // The context is released first, since EGL puts off destroying one that is still current.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context_) eglDestroyContext(display_, context_);
        eglTerminate(display_);  // joins the driver's threads
    }
}

}  // namespace engine
