#pragma once

#include "game/flight/WeaponBase.h"

namespace game {

// Flies a bullet straight along its nose (or lets its fired body fly and faces it along its path),
// gathering speed, and removes it after its lifetime.
class MoverBullet final : public WeaponBase {
public:
    static void Describe(engine::TypeInfo<MoverBullet>& t);

    int Lifetime = 0;  // seconds
    float Speed = 80.0f;
    float SpeedMax = 80.0f;
    float SpeedMult = 1.0f;

    // Callbacks
    void Start() override;
    void FixedUpdate() override;
};

}  // namespace game
