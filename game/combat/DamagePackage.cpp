/*
 * Names the two fields of a hit, points and owner, in its type description.
 */
#include "game/combat/DamagePackage.h"

#include "engine/core/Describe.h"

namespace game {

void DamagePackage::Describe(engine::TypeInfo<DamagePackage>& t) {
    t.Field("Damage", &DamagePackage::Damage).Field("Owner", &DamagePackage::Owner);
}

}  // namespace game
