#pragma once

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/SmallVector.h"
#include "engine/net/NetworkView.h"

namespace game {

class WeaponLauncher;

// An armed object's weapons: the launchers on it and its children, one of them current.
class WeaponController final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<WeaponController>& t);

    engine::SmallVector<std::string, 2> TargetTag{"Enemy"};           // built without the heap: copies are recycled
    engine::SmallVector<engine::Ref<WeaponLauncher>, 4> WeaponLists;  // inside the object: copies need no allocation
    int CurrentWeapon = 0;
    bool ShowCrosshair = false;

    // Callbacks
    void Awake() override;
    void Start() override;
    void Update() override;

    // Operations
    void LaunchWeapon();
    void LaunchWeapon(int index);
    void SwitchWeapon();
    void RPC_Shoot(int index);  // a shot its owner announced, shown on a copy of the aircraft
    WeaponLauncher* GetCurrentWeapon() const;

private:
    engine::Ref<engine::NetworkView> view;
    bool loggedNoWeapon_ = false;  // "no weapon at index" is said once per object
};

}  // namespace game
