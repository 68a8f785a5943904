/*
 * Keeps a camera rig trailing the target in each physics step and switches which object of the
 * Cameras list renders and listens. SetTarget supplies the object that FixedUpdate follows, and
 * does nothing once one is set. SwitchCameras advances indexCamera and moves both the camera and
 * the listener to that entry, with the stored sound preference deciding whether the listener comes
 * on. Update matters in networked play, where it turns the rig's own camera on if no listed one is
 * enabled.
 */
#include "game/flight/FlightView.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Describe.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "game/combat/PlayerManager.h"
#include "game/mission/MissionInfo.h"
#include "game/mission/PrefKeys.h"

namespace game {

using engine::AudioListener;
using engine::Camera;
using engine::GameObject;
using engine::Vector3;

namespace {

// The stored value 1 means muted and 0 means audible; another value satisfies neither test, so
// listeners are then left as they are at start and stay off after a switch.
bool SoundOff() { return engine::PlayerPrefs::GetInt(PrefKeys::Sound) == 1; }
bool SoundOn() { return engine::PlayerPrefs::GetInt(PrefKeys::Sound) == 0; }

void SetCameraEnabled(GameObject& object, bool enabled) {
    if (auto* camera = object.GetComponent<Camera>()) camera->SetEnabled(enabled);
}

void SetListenerEnabled(GameObject& object, bool enabled) {
    if (auto* listener = object.GetComponent<AudioListener>()) listener->SetEnabled(enabled);
}

}  // namespace

void FlightView::Describe(engine::TypeInfo<FlightView>& t) {
    t.Field("Target", &FlightView::Target)
        .Field("Cameras", &FlightView::Cameras)
        .Field("FollowSpeedMult", &FlightView::FollowSpeedMult)
        .Field("TurnSpeedMult", &FlightView::TurnSpeedMult)
        .Field("indexCamera", &FlightView::indexCamera)
        .Field("Offset", &FlightView::Offset);
    t.Method("SwitchCameras", &FlightView::SwitchCameras)
        .Method("AddCamera", &FlightView::AddCamera)
        .Method("SetTarget", &FlightView::SetTarget);
}

// Done in Awake so the rig is already in the list when Start checks indexCamera against its size.
void FlightView::Awake() { Cameras.emplace_back(gameObject()); }

void FlightView::Start() {
    SetTarget();
    // Only the current entry needs muting here, because SwitchCameras enables a listener only when
    // sound is on.
    if (SoundOff() && indexCamera >= 0 && indexCamera < static_cast<int>(Cameras.size())) {
        if (GameObject* current = Cameras[static_cast<std::size_t>(indexCamera)]) SetListenerEnabled(*current, false);
    }
    view = GetComponent<engine::NetworkView>();
}

void FlightView::SetTarget() {
    if (Target) return;
    // Finding no player leaves Target empty, and FixedUpdate then does nothing, so this can be
    // called again later.
    if (auto* player = FindObjectOfType<PlayerManager>()) Target = player->gameObject();
}

void FlightView::AddCamera(GameObject* cameraObject) { Cameras.emplace_back(cameraObject); }

void FlightView::SwitchCameras() {
    if (Cameras.empty()) return;
    indexCamera += 1;
    // With three cameras the index runs 0, 1, 2, 0. The lower test covers a negative value put in
    // the public field.
    if (indexCamera < 0 || indexCamera >= static_cast<int>(Cameras.size())) indexCamera = 0;

    // Everything goes off before the chosen entry comes on; otherwise an object listed twice could
    // be switched off again by its later entry.
    for (const auto& entry : Cameras) {
        if (GameObject* object = entry) {
            SetCameraEnabled(*object, false);
            SetListenerEnabled(*object, false);
        }
    }
    GameObject* chosen = Cameras[static_cast<std::size_t>(indexCamera)];
    if (chosen) {
        SetCameraEnabled(*chosen, true);
        if (SoundOn()) SetListenerEnabled(*chosen, true);
    }
    if (MissionInfo* mission = MissionInfo::instance) mission->CurrentCamera = chosen;
}

void FlightView::FixedUpdate() {
    GameObject* target = Target;
    if (!target) return;
    const engine::Transform& aircraft = *target->transform();
    engine::Transform& rig = *transform();
    const Vector3 aircraftPosition = aircraft.position();
    const Vector3 forward = aircraft.forward();
    const float step = engine::Time::fixedDeltaTime();

    rig.LookAt(aircraftPosition + forward * Offset.x);
    // The direction points backward and a little up. With the default Offset, Offset.z scales it
    // to a resting place 10 behind the aircraft and 5 above it.
    positionTargetUp = Vector3::Lerp(positionTargetUp, aircraft.up() * Offset.y - forward,
                                     engine::Mathf::Clamp01(step * TurnSpeedMult));
    const Vector3 wanted = aircraftPosition + positionTargetUp * Offset.z;
    // Distance is part of the blend factor: at a 0.02 s step and gain 0.5, a gap of 10 gives 0.1
    // and closes 1 unit, while a gap of 100 reaches the clamp and closes at once.
    const Vector3 position = rig.position();
    // The farther behind, the faster it catches up.
    rig.SetPosition(Vector3::Lerp(
        position, wanted, engine::Mathf::Clamp01(step * Vector3::Distance(wanted, position) * FollowSpeedMult)));
}

void FlightView::Update() {
    // In a networked flight each player always looks through a camera of their own rig.
    engine::NetworkView* network = view;
    if (!network || !network->isMine()) return;
    // One enabled camera in the list ends the check, so a view chosen through SwitchCameras is not
    // overridden.
    for (const auto& entry : Cameras) {
        if (GameObject* object = entry) {
            if (auto* camera = object->GetComponent<Camera>(); camera && camera->enabled()) return;
        }
    }
    SetCameraEnabled(*gameObject(), true);
}

}  // namespace game
