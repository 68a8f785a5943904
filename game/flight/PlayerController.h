#pragma once

#include "engine/core/Core.h"
#include "engine/net/NetworkView.h"
#include "engine/ui/GUISkin.h"
#include "game/flight/TouchScreenVal.h"

namespace game {

class FlightSystem;
class FlightView;

// Turns the player's fingers or the device's tilt into the flight model's inputs and fires the
// current weapon. On a desktop the mouse, keys and gamepad arrive as those touches and that tilt.
class PlayerController final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<PlayerController>& t);

    engine::Ref<FlightSystem> flight;
    engine::Ref<FlightView> View;
    bool Active = true;
    bool SimpleControl = true;
    bool Acceleration = false;
    float AccelerationSensitivity = 2.5f;
    TouchScreenVal controllerTouch;
    TouchScreenVal fireTouch;
    TouchScreenVal switchTouch;
    TouchScreenVal sliceTouch;
    bool directVelBack = false;
    engine::GUISkin skin;
    bool ShowHowto = false;

    // Callbacks
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::NetworkView> view;
};

}  // namespace game
