/*
 * Supplies an empty type description, as this marker has no fields or methods.
 */
#include "game/combat/Plane_AI.h"

#include "engine/core/Describe.h"

namespace game {

void Plane_AI::Describe(engine::TypeInfo<Plane_AI>&) {}

}  // namespace game
