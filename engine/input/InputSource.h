#pragma once

namespace engine {

class RawInput;

// Where a run's input comes from: SDL's devices (live) or a script (tests and bots). Chosen once,
// at start.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Applies what happened since the last frame. Called first thing in each frame.
    virtual void Collect(RawInput& raw) = 0;
    // Rumbles the gamepads; false when there is none to rumble.
    virtual bool Rumble() { return false; }
};

}  // namespace engine
