/*
 * Start hands the timer its method by name, "Raise", the same string Describe registers, and each
 * Raise then invokes OnTime.
 */
#include "engine/core/TimedEvent.h"

#include "engine/core/Describe.h"

namespace engine {

void TimedEvent::Describe(TypeInfo<TimedEvent>& t) {
    t.Field("Delay", &TimedEvent::Delay);
    t.Field("RepeatEvery", &TimedEvent::RepeatEvery);
    t.Field("OnTime", &TimedEvent::OnTime);
    t.Method("Raise", &TimedEvent::Raise);
}

void TimedEvent::Start() { InvokeRepeating("Raise", Delay, RepeatEvery); }

void TimedEvent::Raise() { OnTime.Invoke(); }

}  // namespace engine
