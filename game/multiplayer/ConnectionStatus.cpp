/*
 * Writes the service address once at the start, then copies the networking client's status to the
 * screen whenever it changes. BackToMenu ends the client before the menu scene is loaded.
 */
#include "game/multiplayer/ConnectionStatus.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/Describe.h"
#include "game/multiplayer/NetworkClient.h"
#include "game/multiplayer/ServiceSettings.h"

namespace game {

void ConnectionStatus::Describe(engine::TypeInfo<ConnectionStatus>& t) {
    t.Field("Status", &ConnectionStatus::Status).Field("Address", &ConnectionStatus::Address);
    t.Method("BackToMenu", &ConnectionStatus::BackToMenu);
}

void ConnectionStatus::Start() {
    if (engine::Text* address = Address) address->Content = "SERVICE " + ServiceSettings::Read().Display();
}

void ConnectionStatus::Update() {
    const NetworkClient* client = NetworkClient::Get();
    engine::Text* status = Status;
    // Without a client the last text stays on screen.
    if (!client || !status || client->status() == shown_) return;
    shown_ = client->status();
    status->Content = shown_;
}

void ConnectionStatus::BackToMenu() {
    // Get is used instead of Open, so that leaving doesn't create a client only to remove it.
    if (NetworkClient* client = NetworkClient::Get()) client->Leave();
    // The time scale outlives a scene load, so it is set back to normal for the menu.
    engine::Time::SetTimeScale(1);
    engine::SceneManager::LoadScene(0);
}

}  // namespace game
