#pragma once

namespace engine {

// A service the frame loop drives: input, physics, rendering, audio, scene loading.
// Hooks are called in the order systems were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnFrameBegin() {}                  // before anything else in the frame: input
    virtual void OnFixedStep(float /*seconds*/) {}  // after the components' FixedUpdate: physics
    virtual void OnRender() {}                      // after LateUpdate
    virtual void OnGUIBegin() {}
    virtual void OnGUIEnd() {}
    virtual void OnEndOfFrame() {}  // after destroys: pending scene switches
    virtual void OnSceneUnloaded() {}
    virtual void OnSceneLoaded() {}
    // While the engine is held (a full-screen ad up) a frame is OnFrameBegin, then this, with the
    // frame's real seconds; OnHold tells when holding begins and ends.
    virtual void OnHeldFrame(float /*seconds*/) {}
    virtual void OnHold(bool /*held*/) {}
};

}  // namespace engine
