/*
 * Lists the centre's one setting by name in its type description.
 */
#include "game/combat/BattleCenter.h"

#include "engine/core/Describe.h"

namespace game {

void BattleCenter::Describe(engine::TypeInfo<BattleCenter>& t) { t.Field("FixedFloor", &BattleCenter::FixedFloor); }

}  // namespace game
