#pragma once

#include "game/combat/FlightOnDead.h"

namespace game {

// An enemy's death: a kill for the game manager when the killer is the player's aircraft.
class EnemyDead final : public FlightOnDead {
public:
    static void Describe(engine::TypeInfo<EnemyDead>& t);

    int ScoreAdd = 250;  // handed to AddScore, which counts one kill whatever it holds

    void OnDead(engine::GameObject* killer) override;
};

}  // namespace game
