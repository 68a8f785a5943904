// Declarations only: this file is replaced by the implementation.
#include "game/flight/WeaponController.h"

#include "engine/core/Describe.h"

namespace game {

void WeaponController::Describe(engine::TypeInfo<WeaponController>&) {}
void WeaponController::Awake() {}
void WeaponController::Start() {}
void WeaponController::Update() {}
void WeaponController::LaunchWeapon() {}
void WeaponController::LaunchWeapon(int) {}
void WeaponController::SwitchWeapon() {}
WeaponLauncher* WeaponController::GetCurrentWeapon() const { return {}; }

}  // namespace game
