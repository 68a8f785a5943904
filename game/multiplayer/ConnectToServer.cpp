#include "game/multiplayer/ConnectToServer.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/Describe.h"
#include "game/multiplayer/NetworkClient.h"

namespace game {

void ConnectToServer::Describe(engine::TypeInfo<ConnectToServer>&) {}

void ConnectToServer::Start() {
    NetworkClient& client = NetworkClient::Open();
    if (client.phase() == NetworkClient::Phase::InLobby) {
        OnJoinedLobby();
        return;
    }
    if (client.phase() != NetworkClient::Phase::Connecting) client.Connect();
}

void ConnectToServer::OnConnectedToMaster() {
    // The service puts every greeted player in its one lobby; the lobby callback follows at once.
    engine::Debug::Log("Multiplayer: connected to ", NetworkClient::Open().settings().Display());
}

void ConnectToServer::OnJoinedLobby() { engine::SceneManager::LoadScene("LobbyScene"); }

}  // namespace game
