#pragma once

#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace game {

// What launchers and projectile movers share: who fired, what to home on, which tags are hunted.
class WeaponBase : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Owner;
    engine::Ref<engine::GameObject> Target;
    engine::SmallVector<std::string, 2> TargetTag{"Enemy"};  // built without the heap: copies are recycled
    bool RigidbodyProjectile = false;
    engine::Vector3 TorqueSpeedAxis = engine::Vector3::zero;
    engine::Ref<engine::GameObject> TorqueObject;

protected:
    template <class T>
    static void DescribeBase(engine::TypeInfo<T>& t);
};

}  // namespace game
