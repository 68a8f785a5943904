#pragma once

#include <cstdint>

namespace engine {

// The engine's clocks for one run; Time reads them. Doubles inside so long runs keep their precision.
struct Clock {
    double time = 0.0;          // scaled, since start
    double unscaledTime = 0.0;
    double fixedTime = 0.0;     // scaled time of the last fixed step
    double levelLoadTime = 0.0; // scaled time at the last scene switch
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;  // a longer frame is cut to this
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace engine
