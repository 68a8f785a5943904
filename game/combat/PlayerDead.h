#pragma once

#include "game/combat/FlightOnDead.h"

namespace game {

// The player's death: game over, whoever the killer.
class PlayerDead final : public FlightOnDead {
public:
    static void Describe(engine::TypeInfo<PlayerDead>& t);

    void OnDead(engine::GameObject* killer) override;
};

}  // namespace game
