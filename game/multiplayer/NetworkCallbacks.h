#pragma once

#include <string>

#include "engine/core/Core.h"

namespace game {

// Base of the components the networking client calls back, on the main thread, while they are
// enabled: connected, lobby joined, room joined, a refused create or join, and the loss of the
// service. Every callback does nothing by default.
class NetworkCallbacks : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<NetworkCallbacks>& t);

    void OnEnable() override;
    void OnDisable() override;

    virtual void OnConnectedToMaster() {}
    virtual void OnJoinedLobby() {}
    virtual void OnJoinedRoom() {}
    virtual void OnCreateRoomFailed(const std::string& reason) { (void)reason; }
    virtual void OnJoinRoomFailed(const std::string& reason) { (void)reason; }
    virtual void OnDisconnected(const std::string& reason) { (void)reason; }
};

}  // namespace game
