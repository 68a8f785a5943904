#pragma once

#include "engine/core/Core.h"
#include "engine/net/NetworkView.h"

namespace game {

class DamageManager;
class WeaponController;

// Moves one aircraft: turns it toward the attitude its inputs (or its autopilot) accumulate and sets
// its velocity along the nose each physics step. No lift, drag or stall.
class FlightSystem final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<FlightSystem>& t);

    float Speed = 50.0f;
    float SpeedMax = 60.0f;
    float RotationSpeed = 50.0f;
    float SpeedPitch = 2.0f;
    float SpeedRoll = 3.0f;
    float SpeedYaw = 1.0f;
    float DampingTarget = 10.0f;
    bool AutoPilot = false;
    float MoveSpeed = 10.0f;
    bool SimpleControl = false;
    bool FollowTarget = false;
    engine::Vector3 PositionTarget = engine::Vector3::zero;
    engine::Ref<DamageManager> DamageManage;
    engine::Ref<WeaponController> WeaponControl;
    engine::Vector2 LimitAxisControl{2.0f, 1.0f};
    bool FixedX = false;
    bool FixedY = false;
    bool FixedZ = false;
    float Mess = 30.0f;
    bool DirectVelocity = true;
    float DampingVelocity = 5.0f;

    // Callbacks
    void Start() override;
    void FixedUpdate() override;

    // Inputs, once per frame
    void AxisControl(engine::Vector2 input);
    void TurnControl(float amount);
    void SpeedUp(float amount);
    void SpeedUp() { SpeedUp(1.0f); }

private:
    engine::Vector3 positionTarget = engine::Vector3::zero;
    engine::Quaternion mainRot = engine::Quaternion::identity;
    float roll = 0.0f;
    float pitch = 0.0f;
    float yaw = 0.0f;
    engine::Ref<engine::NetworkView> view;
};

}  // namespace game
