/*
 * Binds the name OnDead to the virtual method, so a derived class's override answers it; the base
 * ignores the message.
 */
#include "game/combat/FlightOnDead.h"

#include "engine/core/Describe.h"

namespace game {

void FlightOnDead::Describe(engine::TypeInfo<FlightOnDead>& t) { t.Method("OnDead", &FlightOnDead::OnDead); }

void FlightOnDead::OnDead(engine::GameObject*) {}

}  // namespace game
