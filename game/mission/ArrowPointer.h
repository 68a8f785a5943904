#pragma once

#include "engine/core/Core.h"

namespace game {

// The course's guide arrow: turns toward the mission's current ring or target at 50°/s at most.
class ArrowPointer final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<ArrowPointer>& t);

    static constexpr float kTurnRate = 50.0f;  // degrees per second

    // Callbacks
    void Update() override;
};

}  // namespace game
