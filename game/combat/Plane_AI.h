#pragma once

#include "engine/core/Core.h"

namespace game {

// Marks an aircraft flown by an AI pilot.
class Plane_AI final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<Plane_AI>& t);
};

}  // namespace game
