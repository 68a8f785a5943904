/*
 * Supplies an empty type description: the marker carries no data or operations.
 */
#include "game/combat/Plane_Player.h"

#include "engine/core/Describe.h"

namespace game {

void Plane_Player::Describe(engine::TypeInfo<Plane_Player>&) {}

}  // namespace game
