#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Core.h"

namespace game {

// The click of an interface's buttons: when it starts, every button under Buttons (switched off ones
// too) also plays Click through the scene's SoundManager after its own listeners, so a click is heard
// only while the player has sound on, on the sound manager's source.
class ClickSounds final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<ClickSounds>& t);

    engine::Ref<engine::GameObject> Buttons;  // the root of the buttons; none: this object
    std::shared_ptr<engine::AudioClip> Click;

    // Callbacks
    void Start() override;

    void PlayClick();  // what each button's click adds

    // Queries
    int hooked() const { return hooked_; }  // buttons that click

private:
    int hooked_ = 0;
};

}  // namespace game
