#include "engine/input/Input.h"

#include "engine/input/DesktopControls.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {

KeyCode MouseKey(int button) {
    return button >= 0 && button <= 2 ? static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button)
                                      : KeyCode::None;
}

}  // namespace

int Input::touchCount() {
    const InputSystem* s = InputSystem::Current();
    return s ? static_cast<int>(s->touches().size()) : 0;
}

Touch Input::GetTouch(int index) {
    const InputSystem* s = InputSystem::Current();
    if (!s || index < 0 || index >= static_cast<int>(s->touches().size())) return Touch{};
    return s->touches()[static_cast<std::size_t>(index)];
}

bool Input::GetKey(KeyCode key) {
    const InputSystem* s = InputSystem::Current();
    return s && key != KeyCode::None && s->GetKey(key);
}

bool Input::GetKeyDown(KeyCode key) {
    const InputSystem* s = InputSystem::Current();
    return s && key != KeyCode::None && s->GetKeyDown(key);
}

bool Input::GetKeyUp(KeyCode key) {
    const InputSystem* s = InputSystem::Current();
    return s && key != KeyCode::None && s->GetKeyUp(key);
}

bool Input::anyKey() {
    const InputSystem* s = InputSystem::Current();
    return s && s->anyKey();
}

Vector2 Input::mousePosition() {
    const InputSystem* s = InputSystem::Current();
    return s ? s->mousePosition() : Vector2::zero;
}

bool Input::GetMouseButton(int button) { return GetKey(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return GetKeyDown(MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return GetKeyUp(MouseKey(button)); }

Vector3 Input::acceleration() {
    const InputSystem* s = InputSystem::Current();
    return s ? s->acceleration() : DesktopControls::kLevelAcceleration;
}

bool Input::gyroEnabled() {
    const InputSystem* s = InputSystem::Current();
    return s && s->gyroEnabled();
}

void Input::SetGyroEnabled(bool enabled) {
    if (InputSystem* s = InputSystem::Current()) s->SetGyroEnabled(enabled);
}

}  // namespace engine
