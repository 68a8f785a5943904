#include "game/flight/WeaponController.h"

#include "engine/core/Describe.h"
#include "engine/core/Scratch.h"
#include "game/flight/WeaponLauncher.h"

namespace game {

void WeaponController::Describe(engine::TypeInfo<WeaponController>& t) {
    t.Field("TargetTag", &WeaponController::TargetTag)
        .Field("WeaponLists", &WeaponController::WeaponLists)
        .Field("CurrentWeapon", &WeaponController::CurrentWeapon)
        .Field("ShowCrosshair", &WeaponController::ShowCrosshair)
        .Field("view", &WeaponController::view);
    // One name per method: the plain name fires the current weapon, as the fire button does.
    t.Method("LaunchWeapon", static_cast<void (WeaponController::*)()>(&WeaponController::LaunchWeapon))
        .Method("LaunchWeaponIndex", static_cast<void (WeaponController::*)(int)>(&WeaponController::LaunchWeapon))
        .Method("SwitchWeapon", &WeaponController::SwitchWeapon)
        .Method("RPC_Shoot", &WeaponController::RPC_Shoot);
}

void WeaponController::Awake() {
    WeaponLists.clear();
    engine::Scratch<WeaponLauncher*> launchers;
    gameObject()->GetComponentsInChildren(*launchers);  // the active ones, in hierarchy order
    for (WeaponLauncher* launcher : *launchers) {
        launcher->TargetTag = TargetTag;
        WeaponLists.emplace_back(launcher);
    }
}

void WeaponController::Start() {
    view = GetComponent<engine::NetworkView>();
    for (const auto& entry : WeaponLists) {
        if (WeaponLauncher* launcher = entry.get()) {
            launcher->TargetTag = TargetTag;
            launcher->ShowCrosshair = ShowCrosshair;
        }
    }
}

void WeaponController::Update() {
    // Someone else's aircraft: its own peer drives its weapons.
    if (view && !view->isMine()) return;
    for (const auto& entry : WeaponLists) {
        if (WeaponLauncher* launcher = entry.get()) launcher->OnActive = false;
    }
    if (WeaponLauncher* current = GetCurrentWeapon()) current->OnActive = true;
}

void WeaponController::LaunchWeapon() {
    if (WeaponLauncher* current = GetCurrentWeapon()) current->Shoot();
}

void WeaponController::LaunchWeapon(int index) {
    CurrentWeapon = index;
    if (!GetCurrentWeapon()) {
        // AI pilots and gunners call this every frame they aim: one line per object is enough.
        if (!loggedNoWeapon_) {
            engine::Debug::LogWarning("WeaponController on '", name(), "': no weapon at index ", index, " of ",
                                      static_cast<int>(WeaponLists.size()));
        }
        loggedNoWeapon_ = true;
        return;
    }
    LaunchWeapon();
}

void WeaponController::RPC_Shoot(int index) {
    // Announced by the owner of this aircraft; its own launch already happened there.
    if (!view || view->isMine()) return;
    if (index < 0 || index >= static_cast<int>(WeaponLists.size())) return;
    if (WeaponLauncher* launcher = WeaponLists[static_cast<std::size_t>(index)].get()) launcher->ShootCopy();
}

void WeaponController::SwitchWeapon() {
    CurrentWeapon += 1;
    if (CurrentWeapon >= static_cast<int>(WeaponLists.size()) || CurrentWeapon < 0) CurrentWeapon = 0;
}

WeaponLauncher* WeaponController::GetCurrentWeapon() const {
    if (CurrentWeapon < 0 || CurrentWeapon >= static_cast<int>(WeaponLists.size())) return nullptr;
    return WeaponLists[static_cast<std::size_t>(CurrentWeapon)].get();
}

}  // namespace game
