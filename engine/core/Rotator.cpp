/*
 * Turns its object in each Update by rate times frame time: 90 degrees per second over 0.5 seconds
 * gives 45.
 */
#include "engine/core/Rotator.h"

#include "engine/core/Describe.h"
#include "engine/core/Time.h"

namespace engine {

void Rotator::Describe(TypeInfo<Rotator>& t) { t.Field("DegreesPerSecond", &Rotator::DegreesPerSecond); }

void Rotator::Update() { transform()->Rotate(DegreesPerSecond * Time::deltaTime()); }

}  // namespace engine
