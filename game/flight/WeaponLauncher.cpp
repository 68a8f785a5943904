// Declarations only: this file is replaced by the implementation.
#include "game/flight/WeaponLauncher.h"

#include "engine/core/Describe.h"

namespace game {

void WeaponLauncher::Describe(engine::TypeInfo<WeaponLauncher>&) {}
void WeaponLauncher::Start() {}
void WeaponLauncher::FixedUpdate() {}
void WeaponLauncher::Update() {}
void WeaponLauncher::OnGUI() {}
void WeaponLauncher::Shoot() {}
void WeaponLauncher::Unlock() {}

}  // namespace game
