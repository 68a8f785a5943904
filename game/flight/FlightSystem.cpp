// Declarations only: this file is replaced by the implementation.
#include "game/flight/FlightSystem.h"

#include "engine/core/Describe.h"

namespace game {

void FlightSystem::Describe(engine::TypeInfo<FlightSystem>&) {}
void FlightSystem::Start() {}
void FlightSystem::FixedUpdate() {}
void FlightSystem::AxisControl(engine::Vector2) {}
void FlightSystem::TurnControl(float) {}
void FlightSystem::SpeedUp(float) {}

}  // namespace game
