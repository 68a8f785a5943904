#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/combat/DamageManager.h"
#include "game/combat/GameManager.h"
#include "game/combat/BattleCenter.h"

namespace game {

void RegisterCombatTypes() {
    auto& r = engine::TypeRegistry::Instance();
    r.Register<DamagePackage>("DamagePackage");
    r.Register<DamageManager>("DamageManager");
    r.Register<GameManager>("GameManager");
    r.Register<BattleCenter>("BattleCenter");
}

}  // namespace game
