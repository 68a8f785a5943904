/*
 * Registers the key names and the binding's fields for type descriptions, and polls both keys on
 * each Update.
 */
#include "engine/input/KeyBinding.h"

#include "engine/core/Describe.h"
#include "engine/input/Input.h"

namespace engine {

template <>
struct EnumNames<KeyCode> {
    static constexpr const auto& values = kKeyCodeNames;
};

void KeyBinding::Describe(TypeInfo<KeyBinding>& t) {
    t.Field("Key", &KeyBinding::Key);
    t.Field("AltKey", &KeyBinding::AltKey);
    t.Field("OnPress", &KeyBinding::OnPress);
}

void KeyBinding::Update() {
    // Invokes once even when both keys go down in the same frame.
    if (Input::GetKeyDown(Key) || Input::GetKeyDown(AltKey)) OnPress.Invoke();
}

}  // namespace engine
