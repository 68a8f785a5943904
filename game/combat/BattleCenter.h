#pragma once

#include "engine/core/Core.h"

namespace game {

// Marks the centre of a battle area. AI pilots without a centre take it; FixedFloor keeps their
// autopilot point at or above its height.
class BattleCenter final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<BattleCenter>& t);

    bool FixedFloor = true;
};

}  // namespace game
