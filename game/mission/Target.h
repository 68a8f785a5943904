#pragma once

#include "engine/core/Core.h"

namespace game {

// A training target: the player controls show the aim hint "SHOOT" while the nose points at one.
// The training-course issue gives it its behaviour.
class Target final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<Target>& t);
};

}  // namespace game
