// Declarations only: this file is replaced by the implementation.
#include "game/combat/DamagePackage.h"

#include "engine/core/Describe.h"

namespace game {

void DamagePackage::Describe(engine::TypeInfo<DamagePackage>&) {}

}  // namespace game
