/*
 * Places the player's aircraft at a randomly picked point, through the network client while it is
 * in a room and by local instantiation otherwise. Start only creates the aircraft. Spawn,
 * registered by name in Describe, also tells the level's GameManager and FlightView afterwards.
 */
#include "game/multiplayer/SpawnPlayer.h"

#include "engine/core/Describe.h"
#include "game/combat/GameManager.h"
#include "game/flight/FlightView.h"
#include "game/multiplayer/NetworkClient.h"

namespace game {

using engine::Debug;

void SpawnPlayer::Describe(engine::TypeInfo<SpawnPlayer>& t) {
    t.Field("playerPrefab", &SpawnPlayer::playerPrefab).Field("Positions", &SpawnPlayer::Positions);
    t.Method("Spawn", &SpawnPlayer::Spawn);
}

void SpawnPlayer::Start() { Create(); }

engine::GameObject* SpawnPlayer::Create() {
    if (!playerPrefab) {
        Debug::LogWarning("SpawnPlayer on '", name(), "': no playerPrefab to spawn");
        return nullptr;
    }
    if (Positions.empty()) {
        Debug::LogWarning("SpawnPlayer on '", name(), "': no Positions to spawn at");
        return nullptr;
    }
    // The size is passed as the upper end, so the indexing below relies on Range leaving that end
    // out.
    const auto index = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(Positions.size())));
    const engine::Transform* point = Positions[index];
    // A null entry in Positions isn't an error: the spawner's own position stands in for it.
    const engine::Vector3 position = point ? point->position() : transform()->position();
    const std::string& prefab = playerPrefab->name();
    if (NetworkClient* client = NetworkClient::Get(); client && client->inRoom()) {
        engine::GameObject* aircraft = client->Instantiate(prefab, position, engine::Quaternion::identity);
        if (!aircraft) Debug::LogWarning("SpawnPlayer on '", name(), "': the network couldn't make '", prefab, "'");
        return aircraft;
    }
    // Not in a room (the level opened by itself): the same jet, flown alone.
    Debug::Log("SpawnPlayer: not in a room; '", prefab, "' flies offline");
    return Instantiate(playerPrefab.get(), position, engine::Quaternion::identity);
}

// The aircraft is created before the manager and the view are told. Both are told even if Create
// returned null, and a missing one costs a warning without holding back the other.
void SpawnPlayer::Spawn() {
    Create();
    if (GameManager* manager = FindObjectOfType<GameManager>()) {
        manager->Spawn();
    } else {
        Debug::LogWarning("SpawnPlayer on '", name(), "': no GameManager in the level");
    }
    if (FlightView* rig = FindObjectOfType<FlightView>()) {
        rig->SetTarget();
    } else {
        Debug::LogWarning("SpawnPlayer on '", name(), "': no FlightView in the level");
    }
}

}  // namespace game
