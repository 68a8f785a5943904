#pragma once

#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/World.h"

namespace engine {

// One run of the engine: clocks, the live world and the systems of the frame loop.
// Exactly one exists at a time; the engine's statics (Time, Object, GameObject finders) reach it.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent() { return current_ != nullptr; }

    World& world() { return *world_; }
    Clock& clock() { return clock_; }

    void AddSystem(EngineSystem* system);  // not owned
    void RemoveSystem(EngineSystem* system);
    const std::vector<EngineSystem*>& systems() const { return systems_; }

    // One frame of deltaSeconds real time (cut to the clock's maximum).
    void Frame(float deltaSeconds);

    // Holding, as a phone holds an app behind a full-screen ad: while held, a frame steps nothing of
    // the game (no clock, components, physics, scene switch or sound); only the systems' held frame
    // runs, which draws what holds the game. Holds nest; the time scale is never touched.
    void Hold();
    void Release();
    bool held() const { return holds_ > 0; }

    // Ends the current scene's objects and starts a new, empty scene; persistent objects stay.
    void SwitchScene(std::string name, int buildIndex, std::vector<std::unique_ptr<GameObject>> staged);

    // The runner ends the run after the frame in which quitting was asked for.
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    static constexpr int kMaxFixedStepsPerFrame = 20;

private:
    static inline Engine* current_ = nullptr;
    Clock clock_;
    std::unique_ptr<World> world_;
    std::vector<EngineSystem*> systems_;
    bool quitRequested_ = false;
    int holds_ = 0;
};

}  // namespace engine
