/*
 * Turns another peer's jet into a passive target and credits kills to the jet's owner. The
 * networking client sends OnForeignCopy right after making a copy, which strips the local player's
 * components and children, changes the tag and stops physics from moving it. On the owning peer
 * that message isn't sent, so the jet stays complete and RPC_AddKill can raise the score there.
 */
#include "game/multiplayer/NetworkedAircraft.h"

#include "engine/core/Describe.h"
#include "engine/input/KeyBinding.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/GameManager.h"
#include "game/combat/GameUI.h"
#include "game/combat/PlayerManager.h"
#include "game/flight/Indicator.h"
#include "game/flight/PlayerController.h"
#include "game/flight/RadarSystem.h"

namespace game {

namespace {

// Removal has to be immediate: the loop asks for the component again until none is left, and a
// deferred destroy would return the same one forever.
template <class T>
void RemoveAll(engine::GameObject& object) {
    while (T* component = object.GetComponent<T>()) engine::Object::DestroyImmediate(component);
}

// Looks at direct children only and removes the first match; a missing name is ignored. It returns
// at once because the destroyed child leaves the list being walked.
void RemoveChild(engine::GameObject& object, std::string_view name) {
    for (engine::Transform* child : object.transform()->children()) {
        if (child->gameObject()->name() == name) {
            engine::Object::DestroyImmediate(child->gameObject());
            return;
        }
    }
}

}  // namespace

void NetworkedAircraft::Describe(engine::TypeInfo<NetworkedAircraft>& t) {
    t.Field("ForeignTag", &NetworkedAircraft::ForeignTag);
    t.Method("OnForeignCopy", &NetworkedAircraft::OnForeignCopy).Method("RPC_AddKill", &NetworkedAircraft::RPC_AddKill);
}

void NetworkedAircraft::Start() { view = GetComponent<engine::NetworkView>(); }

void NetworkedAircraft::OnForeignCopy() {
    // A repeated message does nothing.
    if (foreign_) return;
    foreign_ = true;
    engine::GameObject& self = *gameObject();
    // The local player's own pieces: found by the rig, the game manager and the HUD, so they must go.
    RemoveAll<PlayerManager>(self);
    RemoveAll<PlayerController>(self);
    RemoveAll<GameUI>(self);
    RemoveAll<Indicator>(self);
    RemoveAll<RadarSystem>(self);
    RemoveAll<engine::KeyBinding>(self);
    RemoveChild(self, "Controls");
    RemoveChild(self, "Cockpit");
    self.SetTag(ForeignTag);
    // Replication places it; its own physics would fight the updates.
    if (auto* body = GetComponent<engine::Rigidbody>()) body->isKinematic = true;
}

void NetworkedAircraft::RPC_AddKill() {
    // view is set in Start, so a call that arrives earlier looks the component up itself.
    const engine::NetworkView* network = view ? view.get() : GetComponent<engine::NetworkView>();
    // Only the peer that owns this jet counts the kill; the call has no effect on copies
    // elsewhere.
    if (!network || !network->isMine()) return;
    if (GameManager* manager = FindObjectOfType<GameManager>()) {
        manager->AddScore(1);
    } else {
        engine::Debug::LogWarning("NetworkedAircraft on '", name(),
                                  "': no GameManager in the level; the kill is not counted");
    }
}

}  // namespace game
