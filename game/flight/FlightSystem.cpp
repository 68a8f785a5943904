/*
 * Turns control input into rotation and velocity on a Rigidbody. AxisControl, TurnControl and
 * SpeedUp adjust stored rates and throttle; FixedUpdate then lets ManualStep or AutoPilotStep
 * rotate the body toward mainRot and sets its velocity along the nose. Yaw and throttle relax at
 * the end of each step, so they fall back once their input stops.
 */
#include "game/flight/FlightSystem.h"

#include "engine/core/Describe.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/DamageManager.h"
#include "game/flight/WeaponController.h"

namespace game {

using engine::Mathf;
using engine::Quaternion;
using engine::Time;
using engine::Vector2;
using engine::Vector3;

void FlightSystem::Describe(engine::TypeInfo<FlightSystem>& t) {
    t.Field("Speed", &FlightSystem::Speed);
    t.Field("SpeedMax", &FlightSystem::SpeedMax);
    t.Field("RotationSpeed", &FlightSystem::RotationSpeed);
    t.Field("SpeedPitch", &FlightSystem::SpeedPitch);
    t.Field("SpeedRoll", &FlightSystem::SpeedRoll);
    t.Field("SpeedYaw", &FlightSystem::SpeedYaw);
    t.Field("DampingTarget", &FlightSystem::DampingTarget);
    t.Field("AutoPilot", &FlightSystem::AutoPilot);
    t.Field("MoveSpeed", &FlightSystem::MoveSpeed);
    t.Field("SimpleControl", &FlightSystem::SimpleControl);
    t.Field("FollowTarget", &FlightSystem::FollowTarget);
    t.Field("PositionTarget", &FlightSystem::PositionTarget);
    t.Field("DamageManage", &FlightSystem::DamageManage);
    t.Field("WeaponControl", &FlightSystem::WeaponControl);
    t.Field("LimitAxisControl", &FlightSystem::LimitAxisControl);
    t.Field("FixedX", &FlightSystem::FixedX);
    t.Field("FixedY", &FlightSystem::FixedY);
    t.Field("FixedZ", &FlightSystem::FixedZ);
    t.Field("Mess", &FlightSystem::Mess);
    t.Field("DirectVelocity", &FlightSystem::DirectVelocity);
    t.Field("DampingVelocity", &FlightSystem::DampingVelocity);
    // Scenes and buttons give the throttle amount; the form without one is C++'s.
    t.Method("SpeedUp", static_cast<void (FlightSystem::*)(float)>(&FlightSystem::SpeedUp));
}

void FlightSystem::Start() {
    DamageManage = GetComponent<DamageManager>();
    WeaponControl = GetComponent<WeaponController>();
    // Starting from the current attitude keeps the first manual step from swinging the aircraft
    // toward identity.
    mainRot = transform()->rotation();
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        body->mass = Mess;
    } else {
        engine::Debug::LogWarning("FlightSystem on '", gameObject()->name(),
                           "': no Rigidbody on its object; it moves nothing");
    }
    view = GetComponent<engine::NetworkView>();
}

void FlightSystem::AxisControl(Vector2 input) {
    // This overwrites the field, so pitch keeps the roll limit even after SimpleControl is turned
    // off.
    if (SimpleControl) LimitAxisControl.y = LimitAxisControl.x;
    const float dt = Time::deltaTime();
    // Input is clamped before scaling: with a limit of 2 and SpeedRoll 3, an input of 5 aims for
    // 6. Roll and pitch return to zero only through further calls with zero input, as FixedUpdate
    // does not decay them.
    roll = Mathf::Lerp(roll, Mathf::Clamp(input.x, -LimitAxisControl.x, LimitAxisControl.x) * SpeedRoll, dt);
    pitch = Mathf::Lerp(pitch, Mathf::Clamp(input.y, -LimitAxisControl.y, LimitAxisControl.y) * SpeedPitch, dt);
}

// There is no clamp; the decay in FixedUpdate is what bounds yaw. A held amount of 1 with SpeedYaw
// 1 settles near 1, where gain and decay balance.
void FlightSystem::TurnControl(float amount) { yaw += Time::deltaTime() * amount * SpeedYaw; }

void FlightSystem::SpeedUp(float amount) {
    if (amount < 0) return;
    // At full throttle and 0.02 s per frame the factor is 0.2, which takes MoveSpeed from 50 to 52
    // when SpeedMax is 60.
    MoveSpeed = Mathf::Lerp(MoveSpeed, SpeedMax, amount * 10.0f * Time::deltaTime());
}

void FlightSystem::FixedUpdate() {
    // In a networked flight the owner flies the aircraft; the others only see its pose.
    if (view && !view->isMine()) return;
    auto* body = GetComponent<engine::Rigidbody>();
    if (!body) return;
    const float dt = Time::deltaTime();  // the physics step's, inside FixedUpdate

    // With AutoPilot on and FollowTarget off neither step runs: the attitude is not steered, but
    // the velocity below is still applied.
    if (!AutoPilot) {
        ManualStep(*body, dt);
    } else if (FollowTarget) {
        AutoPilotStep(*body, dt);
    }

    Vector3 velocity = (body->rotation() * Vector3::forward) * (Speed + MoveSpeed);
    // Blending from the current velocity lets momentum and outside pushes persist for a while. At
    // a 0.02 s step and DampingVelocity 5, a tenth of the difference is closed per step.
    if (!DirectVelocity) velocity = Vector3::Lerp(body->velocity(), velocity, Mathf::Clamp01(dt * DampingVelocity));
    body->SetVelocity(velocity);

    yaw = Mathf::Lerp(yaw, 0.0f, dt);
    MoveSpeed = Mathf::Lerp(MoveSpeed, Speed, dt);
}

void FlightSystem::ManualStep(engine::Rigidbody& body, float dt) {
    // The rates are already degrees per step, so dt is not applied. Multiplying on the right turns
    // about the aircraft's own axes.
    mainRot = mainRot * Quaternion::Euler(pitch, yaw, -roll);
    if (SimpleControl) {
        // Levels toward one degree rather than zero on the chosen axes.
        Vector3 angles = mainRot.eulerAngles();
        if (FixedX) angles.x = 1.0f;
        if (FixedY) angles.y = 1.0f;
        if (FixedZ) angles.z = 1.0f;
        mainRot = Quaternion::Lerp(mainRot, Quaternion::Euler(angles), 2.0f * dt);
    }
    body.SetRotation(Quaternion::Lerp(body.rotation(), mainRot, dt * RotationSpeed));
}

void FlightSystem::AutoPilotStep(engine::Rigidbody& body, float dt) {
    // Following a smoothed point keeps a sudden jump of PositionTarget from jerking the nose
    // around.
    positionTarget = Vector3::Lerp(positionTarget, PositionTarget, Mathf::Clamp01(dt * DampingTarget));
    const Vector3 position = transform()->position();
    const Vector3 toPoint = positionTarget - position;
    const Vector3 local = transform()->InverseTransformDirection(toPoint).normalized();
    // The wanted attitude is replaced here, not accumulated, so manual flight resumes from the
    // autopilot's last heading.
    mainRot = Quaternion::LookRotation(toPoint);
    // The 0.01 makes autopilot turns gentle: with RotationSpeed 50 and a 0.02 s step the blend is
    // 0.01, where ManualStep would use 1.
    const Quaternion turned = Quaternion::Lerp(body.rotation(), mainRot, dt * RotationSpeed * 0.01f);
    // Bank into the turn and nose toward the point.
    body.SetRotation(turned * Quaternion::Euler(local.y * -2.0f, 0.0f, local.x * -10.0f));
}

}  // namespace game
