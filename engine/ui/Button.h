#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A clickable element. A click is a press and a release of the pointer on the same button, where
// it is the topmost hit (its own graphic, or a child's with RaycastTarget). The button tints its
// target graphic for its state; a disabled or non-interactable button ignores the pointer.
class Button final : public Behaviour {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    static void Describe(TypeInfo<Button>& t);
    void Awake() override;
    void OnDisable() override;

    bool Interactable = true;
    Event OnClick;
    Ref<Graphic> TargetGraphic;  // default: the graphic on the button's object
    Color NormalColor = Color::white;
    Color HighlightedColor = Color(0.96f, 0.96f, 0.96f, 1);
    Color PressedColor = Color(0.78f, 0.78f, 0.78f, 1);
    Color DisabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);

    // Operations
    void Click();  // raises OnClick when the button is interactable, enabled and active
    bool IsInteractable() const { return Interactable && isActiveAndEnabled(); }

    // The interface system's, each frame before drawing.
    void ApplyState(bool hovered, bool pressed);
    State state() const { return state_; }

private:
    State state_ = State::Normal;
};

}  // namespace engine
