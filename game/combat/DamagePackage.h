#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace game {

// One hit: the points to remove and the object that caused it (may be empty).
struct DamagePackage {
    static void Describe(engine::TypeInfo<DamagePackage>& t);

    int Damage = 0;
    engine::Ref<engine::GameObject> Owner;
};

}  // namespace game
