#pragma once

#include <cstdint>

namespace engine {

// The running engine's clocks, as the game reads them. Inside FixedUpdate, time and deltaTime are
// the fixed step's.
class Time {
public:
    static float time();
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    static void SetTimeScale(float scale);  // 0 pauses physics, waits, invokes and tweens
    static float timeSinceLevelLoad();
    static std::int64_t frameCount();
    static double timeAsDouble();
};

}  // namespace engine
