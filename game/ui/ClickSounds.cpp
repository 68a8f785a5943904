/*
 * Gives a group of buttons a click sound by adding a listener to each at start.
 */
#include "game/ui/ClickSounds.h"

#include "engine/audio/ClipLoader.h"
#include "engine/core/Describe.h"
#include "engine/ui/Button.h"
#include "game/ui/SoundManager.h"

namespace game {

void ClickSounds::Describe(engine::TypeInfo<ClickSounds>& t) {
    t.Field("Buttons", &ClickSounds::Buttons);
    t.Field("Click", &ClickSounds::Click);
    t.Method("PlayClick", &ClickSounds::PlayClick);
}

void ClickSounds::Start() {
    engine::GameObject* root = Buttons ? Buttons.get() : gameObject();
    for (engine::Button* button : root->GetComponentsInChildren<engine::Button>(true)) {
        // The listener finds its method by text, so "PlayClick" must match the name registered in
        // Describe.
        button->OnClick.AddListener(engine::EventListener{gameObject(), this, "PlayClick", {}});
        ++hooked_;
    }
}

void ClickSounds::PlayClick() {
    // Looked up on each click; with no manager the click is silent.
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayOneShot(Click);
}

}  // namespace game
