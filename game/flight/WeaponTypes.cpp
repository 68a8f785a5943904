#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/flight/WeaponController.h"
#include "game/flight/WeaponLauncher.h"

namespace game {

void RegisterWeaponTypes() {
    auto& r = engine::TypeRegistry::Instance();
    r.Register<WeaponController>("WeaponController");
    r.Register<WeaponLauncher>("WeaponLauncher");
}

}  // namespace game
