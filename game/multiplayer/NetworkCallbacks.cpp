/*
 * Ties listening to being enabled. The client stores raw pointers, so a derived class that
 * overrides OnEnable or OnDisable must still call these.
 */
#include "game/multiplayer/NetworkCallbacks.h"

#include "engine/core/Describe.h"
#include "game/multiplayer/NetworkClient.h"

namespace game {

void NetworkCallbacks::Describe(engine::TypeInfo<NetworkCallbacks>&) {}

void NetworkCallbacks::OnEnable() { NetworkClient::AddListener(*this); }

void NetworkCallbacks::OnDisable() { NetworkClient::RemoveListener(*this); }

}  // namespace game
