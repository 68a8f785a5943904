// Declarations only: this file is replaced by the implementation.
#include "game/combat/BattleCenter.h"

#include "engine/core/Describe.h"

namespace game {

void BattleCenter::Describe(engine::TypeInfo<BattleCenter>&) {}

}  // namespace game
