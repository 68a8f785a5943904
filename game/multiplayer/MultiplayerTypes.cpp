/*
 * Makes the multiplayer components known to the engine's type registry by name, and the damage
 * package known to the remote arguments.
 */
#include "engine/core/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/multiplayer/ConnectToServer.h"
#include "game/multiplayer/ConnectionStatus.h"
#include "game/multiplayer/CreateAndJoinRooms.h"
#include "game/multiplayer/DamagePackageCodec.h"
#include "game/multiplayer/NetworkCallbacks.h"
#include "game/multiplayer/NetworkClient.h"
#include "game/multiplayer/NetworkedAircraft.h"
#include "game/multiplayer/SpawnPlayer.h"

namespace game {

// The names are separate strings: renaming a class leaves its registered name unchanged until the
// string is edited too.
void RegisterMultiplayerTypes() {
    auto& r = engine::TypeRegistry::Instance();
    r.Register<NetworkCallbacks>("NetworkCallbacks");
    r.Register<NetworkClient>("NetworkClient");
    r.Register<ConnectToServer>("ConnectToServer");
    r.Register<CreateAndJoinRooms>("CreateAndJoinRooms");
    r.Register<SpawnPlayer>("SpawnPlayer");
    r.Register<ConnectionStatus>("ConnectionStatus");
    r.Register<NetworkedAircraft>("NetworkedAircraft");
    // A damage package is a plain value passed in remote calls, so it is registered by tag with
    // its encoder and decoder.
    DamagePackageCodec::Register();
}

}  // namespace game
