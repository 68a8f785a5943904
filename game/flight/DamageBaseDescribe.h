#pragma once

// The fields every projectile damage component shares; included by their Describe .cpp files.

#include "engine/core/Describe.h"
#include "game/flight/DamageBase.h"

namespace game {

template <class T>
void DamageBase::DescribeBase(engine::TypeInfo<T>& t) {
    t.Field("Effect", &DamageBase::Effect)
        .Field("LifeTimeEffect", &DamageBase::LifeTimeEffect)
        .Field("Owner", &DamageBase::Owner)
        .Field("Damage", &DamageBase::Damage)
        .Field("TargetTag", &DamageBase::TargetTag);
}

}  // namespace game
