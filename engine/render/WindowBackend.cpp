/*
 * Opens an SDL window with a GL context, then serves the frame loop: PumpEvents takes in closing
 * and resizing, Present swaps and, where needed, sleeps to hold the pace. Create is the way in;
 * Init acquires video, window and context in that order, and the destructor releases whichever of
 * them exist in reverse. The drawable size is kept here and passed on to Screen whenever it is
 * read.
 */
#include "engine/render/WindowBackend.h"

#include <algorithm>
#include <thread>

#include <SDL.h>

#include "engine/render/GL.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

void* SdlProc(const char* name) { return SDL_GL_GetProcAddress(name); }

}  // namespace

std::unique_ptr<WindowBackend> WindowBackend::Create(const Options& options, std::string& error) {
    std::unique_ptr<WindowBackend> backend(new WindowBackend());
    backend->vsync_ = options.vsync;
    // A failed Init may leave video, a window or a context behind; returning nullptr destroys
    // backend, whose destructor releases them.
    if (!backend->Init(options, error)) return nullptr;
    return backend;
}

bool WindowBackend::Init(const Options& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Set as soon as the subsystem is up, so that each later failure still balances the init with
    // a quit.
    videoStarted_ = true;
    // SDL's stand-ins show nothing to anyone: without a real display there is no window.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
        error = "no display (SDL video driver '" + driver + "')";
        return false;
    }
    // SDL reads these attributes when the window and context are created, so they have to be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Multisampled first; a display without multisampled visuals gets a plain window, and so does a
    // software GL when the samples are left to the default (the window is made again without them).
    const int asked = options.samples == gl::kDefaultSamples ? gl::SamplesFor(options.samples, false) : options.samples;
    // With 4 samples asked the passes are 4, then 0; with none asked the first pass is already 0,
    // and its failure ends Init.
    for (int samples : {asked > 1 ? asked : 0, 0}) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, flags);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        // Telling a software GL apart needs a live context and loaded entry points, hence the load
        // inside the loop. The next pass has samples at 0, so this branch can't be taken twice.
        if (context_ && samples > 1 && options.samples == gl::kDefaultSamples && gl::Load(&SdlProc) == nullptr &&
            gl::IsSoftware()) {
            SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
            context_ = nullptr;
            SDL_DestroyWindow(window_);
            window_ = nullptr;
            continue;
        }
        if (context_) {
            int got = 0;
            // The display may grant another count than was asked, so the real one is read back; 1
            // is stored as 0, meaning no multisampling.
            if (SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &got) == 0) samples_ = got > 1 ? got : 0;
            break;
        }
        error = SDL_GetError();
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        if (samples == 0) return false;
    }
    // Loaded for the context that was kept: the loop may have skipped its own load, or made it for
    // a context since deleted.
    if (const char* missing = gl::Load(&SdlProc)) {
        error = std::string("the GL entry point ") + missing + " is missing";
        return false;
    }
    // Where the display can't pace swaps, Present waits out the refresh period itself.
    paced_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    SDL_DisplayMode mode;
    // A display that reports no rate leaves the default of 60, so Present never divides by zero.
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) refreshRate_ = mode.refresh_rate;
    ReadDrawableSize();
    return true;
}

WindowBackend::~WindowBackend() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowBackend::ReadDrawableSize() {
    // Drawable pixels can outnumber the window's own units on a high-density display, so the size
    // is asked of GL rather than taken from the options or the event.
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    Screen::SetSize(width_, height_);
}

void WindowBackend::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) closeRequested_ = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) ReadDrawableSize();
    }
}

void WindowBackend::Present() {
    SDL_GL_SwapWindow(window_);
    if (paced_ || !vsync_) return;
    const auto period = std::chrono::duration<double>(1.0 / refreshRate_);
    const auto due = lastPresent_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
    const auto now = std::chrono::steady_clock::now();
    if (now < due) std::this_thread::sleep_for(due - now);
    // Counting from due rather than from the wake-up keeps oversleeping from adding up. A frame
    // later than due restarts the count at now, so no burst of short frames follows: at 60 Hz, one
    // 40 ms after the last sets the next due about 16.7 ms on.
    lastPresent_ = std::max(due, now);
}

void WindowBackend::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

}  // namespace engine
