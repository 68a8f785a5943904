#pragma once

#include "engine/core/Core.h"
#include "engine/net/NetworkView.h"

namespace game {

// A player's jet in the arena. On the peer that owns it, it is flown as in any level. Another
// peer's copy is a target there: it drops the local player's parts (controls, marker, displays,
// cockpit, key bindings) before they start, is tagged "Enemy" for weapons and radar, and moves
// only by replication. A kill scored elsewhere comes back to the killer's own jet as "RPC_AddKill".
class NetworkedAircraft final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<NetworkedAircraft>& t);

    std::string ForeignTag = "Enemy";

    void Start() override;

    void OnForeignCopy();  // sent by the networking client to a copy of another peer's object
    void RPC_AddKill();    // the owner of the killer's jet counts the kill

    bool isForeign() const { return foreign_; }

private:
    engine::Ref<engine::NetworkView> view;
    bool foreign_ = false;
};

}  // namespace game
