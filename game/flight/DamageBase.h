#pragma once

#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace game {

// What a projectile's damage component carries: its effect, its owner, its damage and tags.
class DamageBase : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Effect;
    float LifeTimeEffect = 3.0f;
    engine::Ref<engine::GameObject> Owner;
    int Damage = 20;
    engine::SmallVector<std::string, 2> TargetTag{"Enemy"};  // built without the heap: copies are recycled

protected:
    template <class T>
    static void DescribeBase(engine::TypeInfo<T>& t);
};

}  // namespace game
