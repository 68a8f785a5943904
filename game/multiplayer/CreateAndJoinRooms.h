#pragma once

#include "game/multiplayer/NetworkCallbacks.h"

namespace game {

// The lobby: its two buttons create or join the one room, "Test"; inside it, the room loads
// "Multiplayer" for everyone in it.
class CreateAndJoinRooms final : public NetworkCallbacks {
public:
    static void Describe(engine::TypeInfo<CreateAndJoinRooms>& t);

    static constexpr const char* kRoom = "Test";
    static constexpr const char* kLevel = "Multiplayer";

    void Start() override;
    void CreateRoom();
    void JoinRoom();
    void OnJoinedRoom() override;
};

}  // namespace game
