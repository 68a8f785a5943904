/*
 * Answers the game's questions about time from the current engine's Clock, which is looked up anew
 * on each call, and clamps the two settings it lets callers change.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {
namespace {
Clock& C() { return Engine::Current().clock(); }
}  // namespace

float Time::time() { return static_cast<float>(C().inFixedStep ? C().fixedTime : C().time); }
double Time::timeAsDouble() { return C().inFixedStep ? C().fixedTime : C().time; }
float Time::deltaTime() { return C().inFixedStep ? C().fixedDeltaTime : C().deltaTime; }
float Time::unscaledTime() { return static_cast<float>(C().unscaledTime); }
float Time::unscaledDeltaTime() { return C().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return C().fixedDeltaTime; }
// The floor keeps the step above zero: a request for 0 or a negative value stores 0.0001.
void Time::SetFixedDeltaTime(float seconds) { C().fixedDeltaTime = std::max(seconds, 0.0001f); }
float Time::timeScale() { return C().timeScale; }
void Time::SetTimeScale(float scale) { C().timeScale = std::max(scale, 0.0f); }
float Time::timeSinceLevelLoad() {
    // Subtracted as doubles and narrowed last, so the result keeps its precision late in a run.
    return static_cast<float>((C().inFixedStep ? C().fixedTime : C().time) - C().levelLoadTime);
}
std::int64_t Time::frameCount() { return C().frameCount; }

}  // namespace engine
