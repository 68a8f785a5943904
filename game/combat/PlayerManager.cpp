/*
 * Collects the aircraft's own components on waking, then passes its cockpit cameras to the scene's
 * FlightView at the start. The lookup has to come first, because Start reads the Indicator that
 * Awake stored.
 */
#include "game/combat/PlayerManager.h"

#include "engine/core/Describe.h"
#include "game/flight/FlightView.h"
#include "game/flight/Indicator.h"
#include "game/flight/PlayerController.h"

namespace game {

void PlayerManager::Describe(engine::TypeInfo<PlayerManager>& t) {
    t.Field("PlayerControl", &PlayerManager::PlayerControl).Field("Indicate", &PlayerManager::Indicate);
}

// Overwrites whatever the two registered fields held before, so the components on this object win.
void PlayerManager::Awake() {
    Indicate = GetComponent<Indicator>();
    PlayerControl = GetComponent<PlayerController>();
}

void PlayerManager::Start() {
    const Indicator* indicator = Indicate;
    if (!indicator) {
        engine::Debug::LogWarning("PlayerManager on '", gameObject()->name(),
                           "': no Indicator on the aircraft, so no cockpit cameras are handed to the camera rig");
        return;
    }
    // An aircraft without cockpit cameras is a normal case and ends without a warning, before the
    // rig is searched for.
    if (indicator->CockpitCamera.empty()) return;
    FlightView* rig = FindObjectOfType<FlightView>();
    if (!rig) {
        engine::Debug::LogWarning("PlayerManager on '", gameObject()->name(),
                           "': no FlightView in the scene to take the aircraft's cockpit cameras");
        return;
    }
    // Each aircraft registers its own once, so the cycle grows with every respawn.
    for (const auto& camera : indicator->CockpitCamera) {
        // Empty slots in the list are skipped; the rig receives the camera's object, not the
        // camera component.
        if (const engine::Camera* c = camera) rig->AddCamera(c->gameObject());
    }
}

}  // namespace game
