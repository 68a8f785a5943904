#pragma once

#include "game/multiplayer/NetworkCallbacks.h"

namespace game {

// The first scene of the arena's chain: connects to the room service, joins its lobby, then opens
// "LobbyScene".
class ConnectToServer final : public NetworkCallbacks {
public:
    static void Describe(engine::TypeInfo<ConnectToServer>& t);

    void Start() override;
    void OnConnectedToMaster() override;
    void OnJoinedLobby() override;
};

}  // namespace game
