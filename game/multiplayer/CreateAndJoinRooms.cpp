/*
 * Passes the lobby's buttons on to the networking client and asks for the arena level once a room
 * is joined.
 */
#include "game/multiplayer/CreateAndJoinRooms.h"

#include "engine/core/Describe.h"
#include "game/multiplayer/NetworkClient.h"

namespace game {

void CreateAndJoinRooms::Describe(engine::TypeInfo<CreateAndJoinRooms>& t) {
    t.Method("CreateRoom", &CreateAndJoinRooms::CreateRoom).Method("JoinRoom", &CreateAndJoinRooms::JoinRoom);
}

void CreateAndJoinRooms::Start() {
    // Opened on its own (--scene LobbyScene), the lobby connects first.
    NetworkClient& client = NetworkClient::Open();
    // Only an idle client is connected: Connect replaces the session, which would drop a
    // connection already made or under way.
    if (client.phase() == NetworkClient::Phase::Idle) client.Connect();
}

void CreateAndJoinRooms::CreateRoom() { NetworkClient::Open().CreateRoom(kRoom); }

void CreateAndJoinRooms::JoinRoom() { NetworkClient::Open().JoinRoom(kRoom); }

// LoadLevel only records the scene; the client's Update sends the request on.
void CreateAndJoinRooms::OnJoinedRoom() { NetworkClient::Open().LoadLevel(kLevel); }

}  // namespace game
