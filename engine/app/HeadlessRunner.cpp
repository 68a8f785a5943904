/*
 * Drives the engine with one constant delta instead of a clock, so a run's length in seconds fixes
 * its number of frames.
 */
#include "engine/app/HeadlessRunner.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

std::int64_t HeadlessRunner::RunFor(double seconds) {
    // Rounded because the float 1/60 is slightly too large: one second gives about 59.999997,
    // which truncation would cut to 59 frames.
    const auto frames = static_cast<std::int64_t>(std::llround(seconds / static_cast<double>(delta_)));
    std::int64_t run = 0;
    while (run < frames && !engine_.quitRequested()) {
        engine_.Frame(delta_);
        ++run;
    }
    return run;
}

// Unlike RunFor, this goes on stepping after a quit request.
void HeadlessRunner::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_.Frame(delta_);
}

}  // namespace engine
