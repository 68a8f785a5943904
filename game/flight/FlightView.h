#pragma once

#include <vector>

#include "engine/core/Core.h"
#include "engine/net/NetworkView.h"

namespace game {

// The level's camera rig: a chase camera on a soft spring behind the player's aircraft, and the
// cycle of other cameras (cockpit, fixed views) the camera button steps through.
class FlightView final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<FlightView>& t);

    engine::Ref<engine::GameObject> Target;
    std::vector<engine::Ref<engine::GameObject>> Cameras;
    float FollowSpeedMult = 0.5f;
    float TurnSpeedMult = 5.0f;
    int indexCamera = 0;
    engine::Vector3 Offset{10.0f, 0.5f, 10.0f};

    // Callbacks
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    // Operations
    void SwitchCameras();
    void AddCamera(engine::GameObject* cameraObject);
    void SetTarget();

private:
    engine::Ref<engine::NetworkView> view;
    engine::Vector3 positionTargetUp = engine::Vector3::zero;
};

}  // namespace game
