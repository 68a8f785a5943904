#include "engine/app/WindowRunner.h"

#include <chrono>

#include "engine/core/Engine.h"

namespace engine {

std::int64_t WindowRunner::Run(double seconds) {
    using WallClock = std::chrono::steady_clock;
    const auto start = WallClock::now();
    auto last = start;
    std::int64_t frames = 0;
    float delta = 1.0f / 60.0f;  // the first frame has no previous one to measure from
    while (!engine_.quitRequested()) {
        if (seconds >= 0 && std::chrono::duration<double>(WallClock::now() - start).count() >= seconds) {
            engine_.RequestQuit();  // the next frame is the last: it can still be captured before the swap
        }
        engine_.Frame(delta);
        ++frames;
        const auto now = WallClock::now();
        delta = std::chrono::duration<float>(now - last).count();
        last = now;
    }
    return frames;
}

}  // namespace engine
