#pragma once

#include "engine/core/Core.h"
#include "engine/net/NetworkView.h"

namespace engine {
class Rigidbody;
}

namespace game {

class DamageManager;
class WeaponController;

// Moves one aircraft: turns it toward the attitude its inputs (or its autopilot) accumulate and sets
// its velocity along the nose each physics step. No lift, drag or stall.
class FlightSystem final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<FlightSystem>& t);

    float Speed = 50.0f;          // cruise; MoveSpeed relaxes back to it, so idle flight is 2 x Speed
    float SpeedMax = 60.0f;       // what MoveSpeed is pulled toward while boosting
    float RotationSpeed = 50.0f;  // how fast the body turns toward the wanted attitude, per second
    float SpeedPitch = 2.0f;
    float SpeedRoll = 3.0f;
    float SpeedYaw = 1.0f;
    float DampingTarget = 10.0f;  // how fast the smoothed autopilot point follows PositionTarget
    bool AutoPilot = false;
    float MoveSpeed = 10.0f;     // extra speed from the throttle
    bool SimpleControl = false;  // self-levelling on the Fixed axes
    bool FollowTarget = false;   // in autopilot: steer toward PositionTarget
    engine::Vector3 PositionTarget = engine::Vector3::zero;
    engine::Ref<DamageManager> DamageManage;
    engine::Ref<WeaponController> WeaponControl;
    engine::Vector2 LimitAxisControl{2.0f, 1.0f};  // clamp of the roll (x) and pitch (y) inputs
    bool FixedX = false;
    bool FixedY = false;
    bool FixedZ = false;
    float Mess = 30.0f;          // mass given to the body at start
    bool DirectVelocity = true;  // false: the velocity is blended at DampingVelocity per second
    float DampingVelocity = 5.0f;

    // Callbacks
    void Start() override;
    void FixedUpdate() override;

    // Inputs, once per frame
    void AxisControl(engine::Vector2 input);  // x roll, y pitch, nominally -1..1
    void TurnControl(float amount);           // adds yaw
    void SpeedUp(float amount);               // 0..1; a negative amount does nothing
    void SpeedUp() { SpeedUp(1.0f); }

    // Queries: the turn rates in degrees per physics step, and the attitude the body is turned toward
    float rollRate() const { return roll; }
    float pitchRate() const { return pitch; }
    float yawRate() const { return yaw; }
    const engine::Quaternion& wantedRotation() const { return mainRot; }

private:
    void ManualStep(engine::Rigidbody& body, float dt);
    void AutoPilotStep(engine::Rigidbody& body, float dt);

    engine::Vector3 positionTarget = engine::Vector3::zero;  // PositionTarget, smoothed
    engine::Quaternion mainRot = engine::Quaternion::identity;
    float roll = 0.0f;
    float pitch = 0.0f;
    float yaw = 0.0f;
    engine::Ref<engine::NetworkView> view;
};

}  // namespace game
