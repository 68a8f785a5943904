#pragma once

#include <vector>

#include "engine/core/Core.h"

namespace game {

// Puts the local player's jet into the arena as a networked object at a spawn point drawn at random,
// when the level starts and again on each respawn (the game-over panel's button).
class SpawnPlayer final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<SpawnPlayer>& t);

    engine::Ref<engine::GameObject> playerPrefab;  // only its name is used: networked prefabs are found by name
    std::vector<engine::Ref<engine::Transform>> Positions;

    void Start() override;
    void Spawn();

private:
    engine::GameObject* Create();
};

}  // namespace game
