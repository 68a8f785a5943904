#pragma once

#include "engine/core/Core.h"

namespace game {

// Removes its object a set time after it starts (effects, wrecks).
class DeadTime final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<DeadTime>& t);

    float LifeTime = 3.0f;

    // Callbacks
    void Start() override;
};

}  // namespace game
