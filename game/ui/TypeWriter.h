#pragma once

#include <string>

#include "engine/core/Core.h"
#include "engine/core/Event.h"
#include "engine/ui/Text.h"

namespace game {

// Types its object's text back in, one character every 0.125 s of game time with a key-press
// click each, then raises Finish Delay seconds later and hides its object.
class TypeWriter final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<TypeWriter>& t);

    engine::Event Finish;
    bool PlayOnStart = false;
    float Delay = 0.0f;  // seconds between the last character and Finish

    static constexpr float kCharacterPause = 0.125f;

    // Callbacks
    void Awake() override;
    void Start() override;

    void Play();  // starts a typing run; a second run appends the text again
    void Skip();  // a tap on the screen: the whole text, and Finish at once

    const std::string& story() const { return story_; }

private:
    engine::Routine Typing();
    void DialogueEnd();

    engine::Ref<engine::Text> txt_;
    std::string story_;
};

}  // namespace game
