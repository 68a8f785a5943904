/*
 * Adds eight types to the shared type registry: the weapons, their projectile movers, and the
 * damage and explosion types. Each call pairs a class with its string key, and the compiler
 * doesn't check that the two agree, so they must be edited together.
 */
#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/flight/Damage.h"
#include "game/flight/DeadTime.h"
#include "game/flight/Explosion.h"
#include "game/flight/ExplosionObject.h"
#include "game/flight/MoverBullet.h"
#include "game/flight/MoverMissile.h"
#include "game/flight/WeaponController.h"
#include "game/flight/WeaponLauncher.h"

namespace game {

void RegisterWeaponTypes() {
    auto& r = engine::TypeRegistry::Instance();
    r.Register<WeaponController>("WeaponController");
    r.Register<WeaponLauncher>("WeaponLauncher");
    r.Register<Damage>("Damage");
    r.Register<MoverBullet>("MoverBullet");
    r.Register<MoverMissile>("MoverMissile");
    r.Register<Explosion>("Explosion");
    r.Register<ExplosionObject>("ExplosionObject");
    r.Register<DeadTime>("DeadTime");
}

}  // namespace game
