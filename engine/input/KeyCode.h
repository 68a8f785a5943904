#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

namespace engine {

// Keys by their label (SDL key codes, so "Q" is the key marked Q on any layout), mouse buttons and
// gamepad buttons. Gamepad buttons are keys too, so a KeyBinding can name either.
// clang-format off
#define CONTRAIL_KEY_CODES(KEY)                                                                          \
    KEY(None)                                                                                            \
    KEY(A) KEY(B) KEY(C) KEY(D) KEY(E) KEY(F) KEY(G) KEY(H) KEY(I) KEY(J) KEY(K) KEY(L) KEY(M)           \
    KEY(N) KEY(O) KEY(P) KEY(Q) KEY(R) KEY(S) KEY(T) KEY(U) KEY(V) KEY(W) KEY(X) KEY(Y) KEY(Z)           \
    KEY(Alpha0) KEY(Alpha1) KEY(Alpha2) KEY(Alpha3) KEY(Alpha4)                                          \
    KEY(Alpha5) KEY(Alpha6) KEY(Alpha7) KEY(Alpha8) KEY(Alpha9)                                          \
    KEY(UpArrow) KEY(DownArrow) KEY(LeftArrow) KEY(RightArrow)                                           \
    KEY(Space) KEY(Escape) KEY(Tab) KEY(Return) KEY(Backspace)                                           \
    KEY(LeftShift) KEY(RightShift) KEY(LeftControl) KEY(RightControl) KEY(LeftAlt) KEY(RightAlt)         \
    KEY(PageUp) KEY(PageDown) KEY(Home) KEY(End) KEY(Insert) KEY(Delete)                                 \
    KEY(F1) KEY(F2) KEY(F3) KEY(F4) KEY(F5) KEY(F6) KEY(F7) KEY(F8) KEY(F9) KEY(F10) KEY(F11) KEY(F12)   \
    KEY(Mouse0) KEY(Mouse1) KEY(Mouse2)                                                                  \
    KEY(GamepadA) KEY(GamepadB) KEY(GamepadX) KEY(GamepadY) KEY(GamepadBack) KEY(GamepadStart)           \
    KEY(GamepadLeftStick) KEY(GamepadRightStick) KEY(GamepadLeftShoulder) KEY(GamepadRightShoulder)      \
    KEY(GamepadDpadUp) KEY(GamepadDpadDown) KEY(GamepadDpadLeft) KEY(GamepadDpadRight)                   \
    KEY(GamepadLeftTrigger) KEY(GamepadRightTrigger)
// clang-format on

enum class KeyCode : int {
#define CONTRAIL_KEY_ENUM(name) name,
    CONTRAIL_KEY_CODES(CONTRAIL_KEY_ENUM)
#undef CONTRAIL_KEY_ENUM
};

inline constexpr std::size_t kKeyCodeCount = static_cast<std::size_t>(KeyCode::GamepadRightTrigger) + 1;

// Names as scene files write them ("Escape", "GamepadStart").
inline constexpr std::pair<const char*, int> kKeyCodeNames[] = {
#define CONTRAIL_KEY_NAME(name) {#name, static_cast<int>(KeyCode::name)},
    CONTRAIL_KEY_CODES(CONTRAIL_KEY_NAME)
#undef CONTRAIL_KEY_NAME
};

std::string_view KeyCodeName(KeyCode key);
KeyCode KeyCodeFromName(std::string_view name);  // None when unknown

}  // namespace engine
