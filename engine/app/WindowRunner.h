#pragma once

#include <cstdint>

namespace engine {

class Engine;

// Runs frames on the wall clock (each frame's delta is the real time since the last, capped by
// the engine's clock) until quitting is asked for (the window closed) or seconds have passed.
// Pacing comes from the window's vsync.
class WindowRunner {
public:
    explicit WindowRunner(Engine& engine) : engine_(engine) {}

    // seconds < 0: until quitting is asked for. Returns frames run.
    std::int64_t Run(double seconds);

private:
    Engine& engine_;
};

}  // namespace engine
