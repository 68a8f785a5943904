#pragma once

#include <vector>

#include "game/flight/WeaponBase.h"

namespace game {

// Flies a missile with a random wobble, turns it toward its target while the target stays ahead,
// lets a seeker pick the nearest target ahead once it is clear of the launcher, and sets it off
// half a second before its lifetime ends.
class MoverMissile final : public WeaponBase {
public:
    static void Describe(engine::TypeInfo<MoverMissile>& t);

    float Damping = 3.0f;
    float Speed = 80.0f;
    float SpeedMax = 80.0f;
    float SpeedMult = 1.0f;
    engine::Vector3 Noise{20.0f, 20.0f, 20.0f};
    float TargetLockDirection = 0.5f;  // minimum cosine to keep or take a target
    int DistanceLock = 70;
    int DurationLock = 40;  // frames before seeking starts
    bool Seeker = false;
    float LifeTime = 5.0f;
    bool locked = false;
    int timetorock = 0;      // frames counted toward DurationLock
    float timeCount = 0.0f;  // start time

    // Callbacks
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    float CosineTo(const engine::Vector3& point) const;
    void Seek();

};

}  // namespace game
