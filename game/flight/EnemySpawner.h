#pragma once

#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace game {

// Keeps a tag's population topped up: while fewer than enemyCount objects carry Tag, clones one of
// its templates near itself every timeSpawn seconds and gives the clone that tag.
class EnemySpawner final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<EnemySpawner>& t);

    bool Enabled = true;
    std::vector<engine::Ref<engine::GameObject>> Objectman;  // the templates, one picked at random per spawn
    float timeSpawn = 3.0f;                                  // seconds between spawns
    int enemyCount = 10;                                     // the population to keep
    int radius = 10;  // half the side of the square around the spawner where clones appear
    std::string Tag = "Enemy";
    std::string Type = "Enemy";
    float timetemp = 0.0f;  // time of the last spawn
    int indexSpawn = 0;     // template of the next spawn

    // Callbacks
    void Start() override;
    void Update() override;

private:
    void Spawn();

    std::vector<engine::GameObject*> found_;  // reused for the count
    bool warned_ = false;                     // a missing template is logged once
};

}  // namespace game
