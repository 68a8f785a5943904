/*
 * Drives the game loop and owns the clock and the world that it advances. Frame moves the clock
 * on, then takes the world and the added systems through fixed steps, updates, drawing, GUI and
 * destroys in a set order. While the hold count is above zero, a frame reaches only the systems,
 * through OnFrameBegin and OnHeldFrame.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Debug.h"

namespace engine {

Engine::Engine() {
    if (current_) {
        Debug::LogError("A second Engine was created while one is running");
        std::abort();
    }
    current_ = this;
    world_ = std::make_unique<World>(clock_);
}

Engine::~Engine() {
    // The world goes first, so destructors that run with it can still reach Current().
    world_.reset();
    current_ = nullptr;
}

Engine& Engine::Current() {
    if (!current_) {
        Debug::LogError("No Engine is running");
        std::abort();
    }
    return *current_;
}

void Engine::AddSystem(EngineSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) { std::erase(systems_, system); }

void Engine::Hold() {
    if (holds_++ > 0) return;
    for (EngineSystem* s : systems_) s->OnHold(true);
}

void Engine::Release() {
    // A Release with no Hold before it is ignored, so the count never drops below zero; only the
    // last of nested releases notifies the systems.
    if (holds_ == 0 || --holds_ > 0) return;
    for (EngineSystem* s : systems_) s->OnHold(false);
}

void Engine::Frame(float deltaSeconds) {
    if (holds_ > 0) {
        const float seconds = std::clamp(deltaSeconds, 0.0f, clock_.maximumDeltaTime);
        for (EngineSystem* s : systems_) s->OnFrameBegin();
        for (EngineSystem* s : systems_) s->OnHeldFrame(seconds);
        return;
    }
    Clock& c = clock_;
    ++c.frameCount;
    c.unscaledDeltaTime = std::clamp(deltaSeconds, 0.0f, c.maximumDeltaTime);
    c.unscaledTime += c.unscaledDeltaTime;
    c.deltaTime = c.unscaledDeltaTime * c.timeScale;
    c.time += c.deltaTime;

    for (EngineSystem* s : systems_) s->OnFrameBegin();
    World& w = *world_;
    w.RunStarts();

    // Fixed steps owed by the scaled clock; a long stall drops what exceeds the cap.
    int steps = 0;
    // With steps of 0.02, fixedTime 0 and time 0.05, this runs at 0.02 and 0.04 and leaves 0.01
    // for a later frame. The small tolerance keeps rounding from delaying a step that is just due.
    while (c.fixedTime + c.fixedDeltaTime <= c.time + 1e-7) {
        if (steps == kMaxFixedStepsPerFrame) {
            c.fixedTime = c.time;
            break;
        }
        c.fixedTime += c.fixedDeltaTime;
        c.inFixedStep = true;
        w.RunStarts();
        w.RunFixedUpdate();
        for (EngineSystem* s : systems_) s->OnFixedStep(c.fixedDeltaTime);
        c.inFixedStep = false;
        ++steps;
    }

    w.RunStarts();
    w.RunUpdate();
    w.scheduler().RunInvokes();
    w.scheduler().RunRoutines();
    w.RunLateUpdate();
    for (EngineSystem* s : systems_) s->OnRender();
    for (EngineSystem* s : systems_) s->OnGUIBegin();
    w.RunOnGUI();
    for (EngineSystem* s : systems_) s->OnGUIEnd();
    w.scheduler().RunEndOfFrame();
    w.ProcessDestroys();
    for (EngineSystem* s : systems_) s->OnEndOfFrame();
}

void Engine::SwitchScene(std::string name, int buildIndex, std::vector<std::unique_ptr<GameObject>> staged) {
    // Systems hear of the unload while no new scene has begun, and of the load only after the
    // staged objects are adopted.
    world_->UnloadCurrentScene();
    for (EngineSystem* s : systems_) s->OnSceneUnloaded();
    world_->BeginScene(std::move(name), buildIndex);
    clock_.levelLoadTime = clock_.time;
    world_->Adopt(std::move(staged));
    for (EngineSystem* s : systems_) s->OnSceneLoaded();
}

}  // namespace engine
