/*
 * Chooses a button's visual state from two pointer flags and tints the target graphic to match.
 * ApplyState works the state out afresh on each call, so nothing carries over between frames.
 * Click leaves the tint alone and rechecks IsInteractable before raising OnClick.
 */
#include "engine/ui/Button.h"

#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"

namespace engine {

void Button::Describe(TypeInfo<Button>& t) {
    t.Field("Interactable", &Button::Interactable)
        .Field("OnClick", &Button::OnClick)
        .Field("TargetGraphic", &Button::TargetGraphic)
        .Field("NormalColor", &Button::NormalColor)
        .Field("HighlightedColor", &Button::HighlightedColor)
        .Field("PressedColor", &Button::PressedColor)
        .Field("DisabledColor", &Button::DisabledColor);
    t.Method("Click", &Button::Click);
}

void Button::Awake() {
    if (!TargetGraphic) TargetGraphic = GetComponent<Graphic>();
}

void Button::OnDisable() {
    if (Graphic* graphic = TargetGraphic.get()) graphic->SetTint(Color::white);
    state_ = State::Normal;
}

void Button::Click() {
    if (IsInteractable()) OnClick.Invoke();
}

void Button::ApplyState(bool hovered, bool pressed) {
    // Earlier tests win: hovered and pressed together give Pressed, and Interactable false gives
    // Disabled.
    state_ = !Interactable ? State::Disabled : pressed ? State::Pressed : hovered ? State::Highlighted : State::Normal;
    if (!TargetGraphic) TargetGraphic = GetComponent<Graphic>();  // added after the button
    Graphic* graphic = TargetGraphic.get();
    if (!graphic) return;
    static constexpr Color Button::*kTints[4] = {&Button::NormalColor, &Button::HighlightedColor, &Button::PressedColor,
                                                 &Button::DisabledColor};
    // Indexed by the enum's value, so the table must keep State's order.
    graphic->SetTint(this->*kTints[static_cast<int>(state_)]);
}

}  // namespace engine
