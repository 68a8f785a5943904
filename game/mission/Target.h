#pragma once

#include "engine/core/Core.h"

namespace game {

// A training target, a marker with no fields or callbacks: the player controls show the aim hint
// "SHOOT" while the nose points at an object that carries one.
class Target final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<Target>& t);
};

}  // namespace game
