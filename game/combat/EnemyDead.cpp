#include "game/combat/EnemyDead.h"

#include "engine/core/Describe.h"
#include "game/combat/GameManager.h"
#include "game/combat/PlayerManager.h"

namespace game {

void EnemyDead::Describe(engine::TypeInfo<EnemyDead>& t) {
    t.Field("ScoreAdd", &EnemyDead::ScoreAdd);
    t.Method("OnDead", &FlightOnDead::OnDead);
}

void EnemyDead::OnDead(engine::GameObject* killer) {
    // Only the player's aircraft scores: crashes and the boundary name the enemy itself.
    if (!killer || !killer->GetComponent<PlayerManager>()) return;
    GameManager* manager = FindObjectOfType<GameManager>();
    if (!manager) {
        engine::Debug::LogWarning("EnemyDead on '", name(), "': no GameManager in the level; the kill is not counted");
        return;
    }
    manager->AddScore(ScoreAdd);
}

}  // namespace game
