/*
 * Registers the members that tweens inherit from Tweener, so a concrete tween's Describe adds only
 * its own From and To and then calls DescribeCommon.
 */
#pragma once

// The fields and named methods every tween shares; included by the tweens' Describe .cpp files.

#include "engine/core/Describe.h"
#include "engine/ui/AnimationCurveField.h"
#include "engine/ui/Tweener.h"

namespace engine {

// The numbers must follow the order of TweenStyle's enumerators.
template <>
struct EnumNames<TweenStyle> {
    static constexpr std::pair<const char*, int> values[] = {{"Once", 0}, {"Loop", 1}, {"PingPong", 2}};
};

// Defined in a header because each tween instantiates it with its own type.
template <class T>
void Tweener::DescribeCommon(TypeInfo<T>& t) {
    t.Field("Duration", &Tweener::Duration)
        .Field("Delay", &Tweener::Delay)
        .Field("Curve", &Tweener::Curve)
        .Field("Style", &Tweener::Style)
        .Field("OnFinished", &Tweener::OnFinished);
    t.Method("PlayForward", &Tweener::PlayForward)
        .Method("PlayReverse", &Tweener::PlayReverse)
        .Method("Play", &Tweener::Play)
        .Method("Toggle", &Tweener::Toggle)
        .Method("ResetToBeginning", &Tweener::ResetToBeginning)
        .Method("ResetAndPlay", &Tweener::ResetAndPlay);
}

}  // namespace engine
