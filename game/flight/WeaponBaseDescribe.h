#pragma once

// The fields every launcher and mover shares; included by their Describe .cpp files.

#include "engine/core/Describe.h"
#include "game/flight/WeaponBase.h"

namespace game {

template <class T>
void WeaponBase::DescribeBase(engine::TypeInfo<T>& t) {
    t.Field("Owner", &WeaponBase::Owner)
        .Field("Target", &WeaponBase::Target)
        .Field("TargetTag", &WeaponBase::TargetTag)
        .Field("RigidbodyProjectile", &WeaponBase::RigidbodyProjectile)
        .Field("TorqueSpeedAxis", &WeaponBase::TorqueSpeedAxis)
        .Field("TorqueObject", &WeaponBase::TorqueObject);
}

}  // namespace game
