/*
 * Counts the objects carrying the template's tag at each update and clones the template when there
 * are too few and enough frames have passed. The frame counter is shared between updates and
 * starts over after a spawn attempt, so at most one clone appears per interval.
 */
#include "game/combat/Spawner.h"

#include "engine/core/Describe.h"
#include "engine/render/Renderer.h"

namespace game {

void Spawner::Describe(engine::TypeInfo<Spawner>& t) {
    t.Field("Objectman", &Spawner::Objectman)
        .Field("timeSpawn", &Spawner::timeSpawn)
        .Field("timeSpawnMax", &Spawner::timeSpawnMax)
        .Field("enemyCount", &Spawner::enemyCount)
        .Field("radian", &Spawner::radian);
}

void Spawner::Start() {
    // The marker the level designer places stays out of the picture.
    if (auto* renderer = GetComponent<engine::Renderer>()) renderer->SetEnabled(false);
}

void Spawner::Update() {
    if (!Objectman) {
        // The flag keeps this from being logged on every frame.
        if (!warned_) engine::Debug::LogWarning("Spawner on '", name(), "': no Objectman to clone; nothing spawns");
        warned_ = true;
        return;
    }
    engine::GameObject* original = Objectman->gameObject();
    engine::GameObject::FindGameObjectsWithTag(original->tag(), found_);
    const auto alive = static_cast<float>(found_.size());

    // Counted in frames, and kept growing while the population is full, so a gap fills at once.
    timeSpawn += 1;
    const int interval = timeSpawnMax > 0 ? timeSpawnMax : 10;
    // Both conditions must hold. With enemyCount 5 and interval 10, four objects alive and a
    // counter of 10 spawn one; five alive spawn none, however high the counter.
    if (!(enemyCount > alive) || timeSpawn < static_cast<float>(interval)) return;

    // Whole-number draws leave out the upper bound: a radian of 50 gives offsets from -50 to 49.
    const int x = engine::Random::Range(-radian, radian);
    const int z = engine::Random::Range(-radian, radian);
    const engine::Vector3 at =
        transform()->position() + engine::Vector3(static_cast<float>(x), 20.0f, static_cast<float>(z));
    engine::GameObject* clone = Instantiate(original, at, engine::Quaternion::identity);
    if (clone) {
        // Read before the scale is replaced, because the old x becomes the new y and z. A clone
        // scaled (2, 3, 4) with a stretch of 7 ends up as (7, 2, 2); the stretch is 5 to 19.
        const float x0 = clone->transform()->localScale().x;
        const float stretch = static_cast<float>(engine::Random::Range(5, 20));
        clone->transform()->SetLocalScale(engine::Vector3(stretch, x0, x0));
    }
    timeSpawn = 0;
}

}  // namespace game
