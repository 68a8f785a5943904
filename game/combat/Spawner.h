#pragma once

#include <vector>

#include "engine/core/Core.h"

namespace game {

// Keeps a tagged population topped up: every so many frames, while fewer objects carry the
// template's tag than enemyCount, clones the template 20 units above a random point near itself.
class Spawner final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<Spawner>& t);

    int radian = 0;  // half the side of the square the clones are placed in

    // Callbacks
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Transform> Objectman;  // the template; its tag names the population
    float timeSpawn = 0;                       // frames since the last spawn
    int timeSpawnMax = 0;                      // frames between spawns; 0 or less means 10
    float enemyCount = 0;                      // the population to keep

    bool warned_ = false;
    std::vector<engine::GameObject*> found_;  // reused each frame
};

}  // namespace game
