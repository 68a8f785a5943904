/*
 * Forwards each query to the running InputSystem and, when none is running, answers with a neutral
 * value instead of the abort that InputSystem::Instance() would bring. No input is stored here, so
 * touches, keys and positions stay the same until the next OnFrameBegin replaces them. Mouse
 * button queries are turned into key queries.
 */
#include "engine/input/Input.h"

#include "engine/input/DesktopControls.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {

// Relies on Mouse0 to Mouse2 being consecutive: button 2 gives Mouse0 + 2, which is Mouse2. Other
// numbers give None, which the key queries answer with false.
KeyCode MouseKey(int button) {
    return button >= 0 && button <= 2 ? static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button)
                                      : KeyCode::None;
}

}  // namespace

int Input::touchCount() {
    return InputSystem::HasInstance() ? static_cast<int>(InputSystem::Instance().touches().size()) : 0;
}

Touch Input::GetTouch(int index) {
    if (!InputSystem::HasInstance()) return Touch{};
    const std::span<const Touch> touches = InputSystem::Instance().touches();
    // A stale index gives a default Touch instead of reading past the span.
    if (index < 0 || index >= static_cast<int>(touches.size())) return Touch{};
    return touches[static_cast<std::size_t>(index)];
}

// None is enumerator 0 and has a bit of its own in the system's sets, so it is refused here and an
// unbound key never reads as held.
bool Input::GetKey(KeyCode key) {
    return InputSystem::HasInstance() && key != KeyCode::None && InputSystem::Instance().GetKey(key);
}

bool Input::GetKeyDown(KeyCode key) {
    return InputSystem::HasInstance() && key != KeyCode::None && InputSystem::Instance().GetKeyDown(key);
}

bool Input::GetKeyUp(KeyCode key) {
    return InputSystem::HasInstance() && key != KeyCode::None && InputSystem::Instance().GetKeyUp(key);
}

bool Input::anyKey() { return InputSystem::HasInstance() && InputSystem::Instance().anyKey(); }

Vector2 Input::mousePosition() {
    return InputSystem::HasInstance() ? InputSystem::Instance().mousePosition() : Vector2::zero;
}

bool Input::GetMouseButton(int button) { return GetKey(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return GetKeyDown(MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return GetKeyUp(MouseKey(button)); }

Vector3 Input::acceleration() {
    return InputSystem::HasInstance() ? InputSystem::Instance().acceleration() : DesktopControls::kLevelAcceleration;
}

bool Input::gyroEnabled() { return InputSystem::HasInstance() && InputSystem::Instance().gyroEnabled(); }

// Outside a run the request is dropped, not kept for the next run.
void Input::SetGyroEnabled(bool enabled) {
    if (InputSystem::HasInstance()) InputSystem::Instance().SetGyroEnabled(enabled);
}

}  // namespace engine
