#include "game/combat/PlayerDead.h"

#include "engine/core/Describe.h"
#include "game/combat/GameManager.h"

namespace game {

void PlayerDead::Describe(engine::TypeInfo<PlayerDead>& t) { t.Method("OnDead", &FlightOnDead::OnDead); }

void PlayerDead::OnDead(engine::GameObject* killer) {
    if (GameManager* manager = FindObjectOfType<GameManager>()) {
        manager->GameOver();
    } else {
        engine::Debug::LogWarning("PlayerDead on '", name(), "': no GameManager in the level; no game over");
    }
    FlightOnDead::OnDead(killer);
}

}  // namespace game
