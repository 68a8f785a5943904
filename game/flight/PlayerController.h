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
    bool Active = true;                    // the game manager and the HUD switch input off
    bool SimpleControl = true;             // copied into the flight model every frame
    bool Acceleration = false;             // tilt steering; set at start from the stored "Control"
    float AccelerationSensitivity = 2.5f;  // gain of tilt and touch steering
    TouchScreenVal controllerTouch;        // the left half, below the top strip: steering
    TouchScreenVal fireTouch;              // the right half
    TouchScreenVal switchTouch;            // the left half's top strip; nothing is bound to it
    TouchScreenVal sliceTouch;             // the left half's bottom strip: throttle
    bool directVelBack = false;            // the flight model's DirectVelocity at start
    engine::GUISkin skin;
    bool ShowHowto = false;

    // Callbacks
    void Start() override;
    void Update() override;

    static constexpr float kAimHintRange = 1000.0f;

private:
    void SteerAndFire();
    void AimHint();

    engine::Ref<engine::NetworkView> view;
};

}  // namespace game
