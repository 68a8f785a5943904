#pragma once

#include <vector>

#include "engine/core/Core.h"
#include "engine/net/NetworkView.h"

namespace game {

// The level's camera rig: a chase camera on a soft spring behind the player's aircraft, and the
// cycle of other cameras (cockpit, fixed views) the camera button steps through. The rig's own
// object is always the last entry of the cycle.
class FlightView final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<FlightView>& t);

    engine::Ref<engine::GameObject> Target;
    std::vector<engine::Ref<engine::GameObject>> Cameras;
    float FollowSpeedMult = 0.5f;  // position gain, times the distance still to go
    float TurnSpeedMult = 5.0f;    // how fast the trailing direction follows the aircraft's attitude
    int indexCamera = 0;
    // x: look-ahead in front of the aircraft; y: height factor of the trailing point; z: trailing distance.
    engine::Vector3 Offset{10.0f, 0.5f, 10.0f};

    // Callbacks
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    // Operations
    void SwitchCameras();
    void AddCamera(engine::GameObject* cameraObject);
    // Follows the object carrying PlayerManager when nothing is followed yet (a late spawn).
    void SetTarget();

private:
    engine::Ref<engine::NetworkView> view;
    engine::Vector3 positionTargetUp = engine::Vector3::zero;  // smoothed trailing direction
};

}  // namespace game
