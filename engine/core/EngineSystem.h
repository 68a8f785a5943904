#pragma once

namespace engine {

// A service the frame loop drives: input, physics, rendering, audio, scene loading.
// Hooks are called in the order systems were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnFrameBegin() {}                   // before anything else in the frame: input
    virtual void OnFixedStep(float /*seconds*/) {}   // after the components' FixedUpdate: physics
    virtual void OnRender() {}                       // after LateUpdate
    virtual void OnGUIBegin() {}
    virtual void OnGUIEnd() {}
    virtual void OnEndOfFrame() {}                   // after destroys: pending scene switches
    virtual void OnSceneUnloaded() {}
    virtual void OnSceneLoaded() {}
};

}  // namespace engine
