// Declarations only: this file is replaced by the implementation.
#include "game/combat/DamageManager.h"

#include "engine/core/Describe.h"

namespace game {

void DamageManager::Describe(engine::TypeInfo<DamageManager>&) {}
void DamageManager::Start() {}
void DamageManager::ApplyDamage(DamagePackage) {}
void DamageManager::MP_ApplyDamage(DamagePackage) {}
void DamageManager::Dead() {}
void DamageManager::RPC_ApplyDamage(DamagePackage) {}

}  // namespace game
