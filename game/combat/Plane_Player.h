#pragma once

#include "engine/core/Core.h"

namespace game {

// Marks an aircraft flown by a player.
class Plane_Player final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<Plane_Player>& t);
};

}  // namespace game
