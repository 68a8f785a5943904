#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {

// Raises its event a set time after it starts, once or repeatedly: a debrief that returns to the
// menu, a scripted moment in a level.
class TimedEvent final : public Behaviour {
public:
    static void Describe(TypeInfo<TimedEvent>& t);
    void Start() override;
    void Raise();  // raises now, whatever the timer

    float Delay = 1.0f;        // seconds of scaled time
    float RepeatEvery = 0.0f;  // 0: once
    Event OnTime;
};

}  // namespace engine
