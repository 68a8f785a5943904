/*
 * Turns script calls into changes of the running InputSystem's raw state. Each call asks Target
 * for that state and does nothing when it gets null, so scripts can run unchanged against a live
 * source. SetTouches takes the whole set of held fingers and works out the lifts, moves and new
 * touches by comparing it with what is held; the other calls forward one change each.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/input/DesktopControls.h"
#include "engine/input/InputSystem.h"
#include "engine/input/RawInput.h"

namespace engine {

// Script calls go straight into the raw state: nothing reads it between two frames, so applying them
// at once is the same as holding them for the next frame's Collect.
void ScriptedInput::Collect(RawInput&) {}

// Null, after a warning that names the call, when there is no InputSystem or its source is not
// scripted; callers must test for it.
RawInput* ScriptedInput::Target(const char* call) {
    if (!InputSystem::HasInstance() || InputSystem::Instance().source() != InputSystem::Source::Scripted) {
        Debug::LogWarning("ScriptedInput.", call, ": the run does not read scripted input; ignored");
        return nullptr;
    }
    return &InputSystem::Instance().raw();
}

void ScriptedInput::SetTouches(std::initializer_list<Finger> fingers) {
    // The span views the list's own array, which outlives this call.
    SetTouches(std::span<const Finger>(fingers.begin(), fingers.size()));
}

// With 1 and 2 held, a call naming 2 and 3 lifts 1 where it was, moves 2 and puts 3 down. An empty
// span lifts all the script's fingers.
void ScriptedInput::SetTouches(std::span<const Finger> fingers) {
    RawInput* raw = Target("SetTouches");
    if (!raw) return;
    // Lift the held fingers the script no longer names; the mouse's and the desktop's are not the script's.
    for (std::size_t i = 0; i < raw->fingers().size(); ++i) {
        // FingerUp changes entries in place and removes none, so the index stays good while
        // lifting.
        const RawInput::Finger f = raw->fingers()[i];
        const bool mouse = f.id == RawInput::kMouseFinger && raw->Key(KeyCode::Mouse0);
        if (!f.down || mouse || DesktopControls::IsVirtual(f.id)) continue;
        const bool kept =
            std::any_of(fingers.begin(), fingers.end(), [&](const Finger& s) { return s.fingerId == f.id; });
        if (!kept) raw->FingerUp(f.id, f.position);
    }
    for (const Finger& s : fingers) {
        // An id listed twice goes down once and then moves, so its last position wins.
        if (raw->FingerHeld(s.fingerId)) {
            raw->FingerMove(s.fingerId, s.position);
        } else {
            raw->FingerDown(s.fingerId, s.position);
        }
    }
}

void ScriptedInput::PressKey(KeyCode key) {
    if (RawInput* raw = Target("PressKey")) raw->KeyDown(key);
}

void ScriptedInput::ReleaseKey(KeyCode key) {
    if (RawInput* raw = Target("ReleaseKey")) raw->KeyUp(key);
}

void ScriptedInput::MoveMouse(const Vector2& position) {
    if (RawInput* raw = Target("MoveMouse")) raw->MouseMove(position);
}

void ScriptedInput::PressMouse(int button, const Vector2& position) {
    if (RawInput* raw = Target("PressMouse")) raw->MouseDown(button, position);
}

void ScriptedInput::ReleaseMouse(int button, const Vector2& position) {
    if (RawInput* raw = Target("ReleaseMouse")) raw->MouseUp(button, position);
}

void ScriptedInput::SetAcceleration(const Vector3& gravity) {
    if (RawInput* raw = Target("SetAcceleration")) raw->SetAcceleration(gravity);
}

void ScriptedInput::ClearAcceleration() {
    if (RawInput* raw = Target("ClearAcceleration")) raw->ClearAcceleration();
}

void ScriptedInput::SetAxis(GamepadAxis axis, float value) {
    if (RawInput* raw = Target("SetAxis")) raw->SetAxis(axis, value);
}

}  // namespace engine
