/*
 * Counts the living objects of one tag each frame and clones a template when the count is short
 * and the interval has passed. Start draws the first template index and starts the clock; Spawn
 * uses that index, restarts the clock and draws the next one. Tagging the clone is what brings it
 * into later counts.
 */
#include "game/flight/EnemySpawner.h"

#include "engine/core/Describe.h"

namespace game {

using engine::GameObject;
using engine::Random;
using engine::Time;
using engine::Vector3;

void EnemySpawner::Describe(engine::TypeInfo<EnemySpawner>& t) {
    t.Field("Enabled", &EnemySpawner::Enabled);
    t.Field("Objectman", &EnemySpawner::Objectman);
    t.Field("timeSpawn", &EnemySpawner::timeSpawn);
    t.Field("enemyCount", &EnemySpawner::enemyCount);
    t.Field("radius", &EnemySpawner::radius);
    t.Field("Tag", &EnemySpawner::Tag);
    t.Field("Type", &EnemySpawner::Type);
    t.Field("timetemp", &EnemySpawner::timetemp);
    t.Field("indexSpawn", &EnemySpawner::indexSpawn);
}

void EnemySpawner::Start() {
    indexSpawn = Random::Range(0, static_cast<int>(Objectman.size()));
    timetemp = Time::time();
}

void EnemySpawner::Update() {
    if (!Enabled) return;
    GameObject::FindGameObjectsWithTag(Tag, found_);
    int alive = 0;
    // An object waiting to be destroyed is left out, so its place can be refilled at once.
    for (const GameObject* object : found_) alive += object->IsDestroyPending() ? 0 : 1;
    const float now = Time::time();
    if (alive >= enemyCount || now <= timetemp + timeSpawn) return;
    Spawn();
}

void EnemySpawner::Spawn() {
    // An empty list, an index out of range and an unset entry all end as null here.
    const GameObject* original =
        indexSpawn >= 0 && indexSpawn < static_cast<int>(Objectman.size()) ? Objectman[indexSpawn].get() : nullptr;
    if (!original) {
        if (!warned_) {
            engine::Debug::LogWarning("EnemySpawner on '", gameObject()->name(), "': Objectman has no template at ",
                               indexSpawn, " (", Objectman.size(), " entries); nothing spawned");
            warned_ = true;
        }
        // The clock is not restarted on this path, so the next frame tries again with a new draw.
        indexSpawn = Random::Range(0, static_cast<int>(Objectman.size()));
        return;
    }
    engine::Debug::Log(Tag == "Enemy" ? "Enemy Spawned" : "Friend Spawned");
    timetemp = Time::time();
    const float x = static_cast<float>(Random::Range(-radius, radius));
    const float z = static_cast<float>(Random::Range(-radius, radius));
    GameObject* clone =
        Instantiate(original, transform()->position() + Vector3(x, 0.0f, z), engine::Quaternion::identity);
    clone->SetTag(Tag);
    indexSpawn = Random::Range(0, static_cast<int>(Objectman.size()));
}

}  // namespace game
