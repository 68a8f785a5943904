/*
 * Reads touch areas or the device's tilt each frame and passes them to the FlightSystem on the
 * same object as axis, turn and throttle input. Start finds that model and lays out the touch
 * areas. Update stops early for a copy owned by another player, for a missing model or while
 * Active is false; otherwise it steers and fires, then updates the shooting hint. The mission
 * object decides whether a shot is allowed and whether the hint applies.
 */
#include "game/flight/PlayerController.h"

#include "engine/core/Describe.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Screen.h"
#include "game/flight/FlightSystem.h"
#include "game/flight/FlightView.h"
#include "game/flight/WeaponController.h"
#include "game/mission/MissionInfo.h"
#include "game/mission/Progress.h"
#include "game/mission/Target.h"

namespace game {

using engine::Rect;
using engine::Vector2;
using engine::Vector3;

void PlayerController::Describe(engine::TypeInfo<PlayerController>& t) {
    t.Field("flight", &PlayerController::flight);
    t.Field("View", &PlayerController::View);
    t.Field("Active", &PlayerController::Active);
    t.Field("SimpleControl", &PlayerController::SimpleControl);
    t.Field("Acceleration", &PlayerController::Acceleration);
    t.Field("AccelerationSensitivity", &PlayerController::AccelerationSensitivity);
    t.Field("directVelBack", &PlayerController::directVelBack);
    t.Field("skin", &PlayerController::skin);
    t.Field("ShowHowto", &PlayerController::ShowHowto);
}

void PlayerController::Start() {
    // The stored setting replaces whatever value the field was given before.
    Acceleration = Progress::IsGyroControl();
    flight = GetComponent<FlightSystem>();
    View = FindObjectOfType<FlightView>();

    const int w = engine::Screen::width();
    const int h = engine::Screen::height();
    const auto half = static_cast<float>(w / 2);
    const auto height = static_cast<float>(h);
    // The areas are built from the screen size read here. At 1280 x 720 steering covers 640 x 620,
    // the switch strip takes the 100 pixels from 620 to 720, and the throttle strip is the 50
    // pixels from 0, inside the steering rectangle.
    controllerTouch = TouchScreenVal(Rect(0, 0, half, height - 100));
    fireTouch = TouchScreenVal(Rect(half, 0, half, height));
    switchTouch = TouchScreenVal(Rect(0, height - 100, half, 100));
    sliceTouch = TouchScreenVal(Rect(0, 0, half, 50));

    if (flight) {
        directVelBack = flight->DirectVelocity;
    } else {
        // Reported once here, because Update then returns without a word on every frame.
        engine::Debug::LogWarning("PlayerController on '", gameObject()->name(),
                           "': no FlightSystem on its object; the controls do nothing");
    }
    view = GetComponent<engine::NetworkView>();
}

void PlayerController::Update() {
    // Without a network view the object counts as local and is controlled.
    if (view && !view->isMine()) return;
    if (!flight || !Active) return;
    SteerAndFire();
    AimHint();
}

void PlayerController::SteerAndFire() {
    FlightSystem& f = *flight;
    f.SimpleControl = SimpleControl;
    const float gain = AccelerationSensitivity;
    if (Acceleration) {
        // Level flight with the device tipped back: a.z = -0.3 pitches nothing.
        const Vector3 a = engine::Input::acceleration();
        f.FixedX = false;
        f.FixedY = false;
        f.FixedZ = true;
        // With a gain of 2.5, an a.z of -0.5 is 0.2 beyond the neutral tilt and gives 0.25.
        // Sideways tilt feeds both this axis and the turn below.
        f.AxisControl(Vector2(a.x * gain, (a.z + 0.3f) * -0.5f * gain));
        f.TurnControl(a.x * gain);
    } else {
        f.FixedX = true;
        f.FixedY = false;
        f.FixedZ = true;
        // The drag is limited to length 1, so with a gain of 2.5 an axis reaches at most 1.75 and
        // the turn at most 0.75.
        const Vector2 d = Vector2::ClampMagnitude(controllerTouch.OnDragDirection(true), 1.0f);
        f.AxisControl(Vector2(d.x * gain * 0.7f, d.y * gain * -0.7f));
        f.TurnControl(d.x * gain * 0.3f);
    }

    // The strip keeps its last value after the finger lifts, and the throttle with it.
    sliceTouch.OnDragDirection(true);
    // The call above is made for its effect on the strip, not for its result, so it has to come
    // before slideVal is read.
    f.SpeedUp(sliceTouch.slideVal.x);

    // The fire area is polled before the mission is checked, so it is polled even while shooting
    // is not allowed.
    const bool pressed = fireTouch.OnTouchPress();
    MissionInfo* mission = MissionInfo::instance.get();
    // Without a mission or a weapon controller a press does nothing.
    if (pressed && mission && mission->canShoot && f.WeaponControl) f.WeaponControl->LaunchWeapon();
}

void PlayerController::AimHint() {
    MissionInfo* mission = MissionInfo::instance.get();
    // Either the mission or its text may be absent; the hint is then skipped.
    engine::Text* shootText = mission ? mission->ShootText.get() : nullptr;
    const bool targetCourse = mission && (mission->mission == MissionInfo::Mission::TrainingThree ||
                                          mission->mission == MissionInfo::Mission::TrainingFour);
    if (targetCourse) {
        const auto hit = engine::Physics::Raycast(transform()->position(), transform()->forward(), kAimHintRange);
        if (hit) {
            engine::GameObject* object = hit->collider->gameObject();
            engine::Debug::Log("Hit Object ", object->name());
            // Only the first thing hit counts, so an object in front of a target hides the hint.
            const bool onTarget = object->GetComponent<Target>() != nullptr;
            if (shootText) {
                if (onTarget) shootText->Content = "SHOOT";
                shootText->gameObject()->SetActive(onTarget);
            }
            // Returning here keeps the line at the end from hiding a hint that was just shown.
            return;
        }
    }
    // Reached in the other missions and when the ray hits nothing, so an old hint does not stay on
    // screen.
    if (shootText) shootText->gameObject()->SetActive(false);
}

}  // namespace game
