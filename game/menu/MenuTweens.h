#pragma once

#include "engine/core/Core.h"
#include "engine/ui/TweenColor.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"

// The menu's words for its elements' tweens: show plays forward, hide in reverse, flash from the start.
// An element that is missing, or has no tween of that kind, is left alone (Menu logs missing fields once).
namespace game::MenuTweens {

template <class T>
T* TweenOf(const engine::Ref<engine::GameObject>& element) {
    return element ? element->GetComponent<T>() : nullptr;
}

template <class T = engine::TweenPosition>
void Show(const engine::Ref<engine::GameObject>& element) {
    if (T* tween = TweenOf<T>(element)) tween->PlayForward();
}

template <class T = engine::TweenPosition>
void Hide(const engine::Ref<engine::GameObject>& element) {
    if (T* tween = TweenOf<T>(element)) tween->PlayReverse();
}

template <class T>
void Flash(const engine::Ref<engine::GameObject>& element) {
    if (T* tween = TweenOf<T>(element)) tween->ResetAndPlay();
}

inline void SetActive(const engine::Ref<engine::GameObject>& element, bool active) {
    if (element) element->SetActive(active);
}

// The element's child at index, or null.
inline engine::GameObject* ChildOf(const engine::Ref<engine::GameObject>& element, int index) {
    if (!element) return nullptr;
    engine::Transform* child = element->transform()->GetChild(index);
    return child ? child->gameObject() : nullptr;
}

}  // namespace game::MenuTweens
