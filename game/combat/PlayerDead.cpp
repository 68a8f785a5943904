#include "game/combat/PlayerDead.h"

#include "engine/core/Describe.h"
#include "engine/net/NetworkSession.h"
#include "engine/net/NetworkView.h"
#include "game/combat/GameManager.h"

namespace game {

void PlayerDead::Describe(engine::TypeInfo<PlayerDead>& t) { t.Method("OnDead", &FlightOnDead::OnDead); }

void PlayerDead::OnDead(engine::GameObject* killer) {
    // Another peer's aircraft dying here is no end of the local player's flight.
    const auto* view = GetComponent<engine::NetworkView>();
    if (view && !view->isMine()) {
        FlightOnDead::OnDead(killer);
        return;
    }
    // Shot down by another player: their peer counts the kill, on their own aircraft.
    auto* killerView = killer ? killer->GetComponent<engine::NetworkView>() : nullptr;
    if (killerView && killer != gameObject() && !killerView->isMine() && engine::NetworkSession::HasInstance())
        killerView->RPC("RPC_AddKill", engine::RpcTarget::Others);
    if (GameManager* manager = FindObjectOfType<GameManager>()) {
        manager->GameOver();
    } else {
        engine::Debug::LogWarning("PlayerDead on '", name(), "': no GameManager in the level; no game over");
    }
    FlightOnDead::OnDead(killer);
}

}  // namespace game
