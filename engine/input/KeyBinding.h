#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/input/KeyCode.h"

namespace engine {

// Raises its event once each time its key or its second key (usually a gamepad button) goes down:
// how a level gives the weapon, camera and pause buttons' handlers keys, as the buttons' own
// OnClick does for a finger. In scene files keys are named: "Escape", "Q", "GamepadStart".
class KeyBinding final : public Behaviour {
public:
    static void Describe(TypeInfo<KeyBinding>& t);
    void Update() override;

    KeyCode Key = KeyCode::Escape;
    KeyCode AltKey = KeyCode::None;
    Event OnPress;
};

}  // namespace engine
