/*
 * Evaluates a curve through keyframes sorted by time. The constructor does the sorting that
 * Evaluate's binary search depends on, and the presets are two-key curves from 0 to 1 shaped only
 * by their slopes.
 */
#include "engine/ui/AnimationCurve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // A stable sort keeps keys of equal time in the order given, so a jump keeps its direction:
    // with values 0 then 5 both at time 1 between other keys, Evaluate(1) gives 5.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear() { return AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}}); }
AnimationCurve AnimationCurve::EaseIn() { return AnimationCurve({{0, 0, 0, 0}, {1, 1, 2, 2}}); }     // t^2
AnimationCurve AnimationCurve::EaseOut() { return AnimationCurve({{0, 0, 2, 2}, {1, 1, 0, 0}}); }    // t(2 - t)
AnimationCurve AnimationCurve::EaseInOut() { return AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}}); }  // smoothstep

bool AnimationCurve::Preset(std::string_view name, AnimationCurve& out) {
    if (name == "Linear")
        out = Linear();
    else if (name == "EaseIn")
        out = EaseIn();
    else if (name == "EaseOut")
        out = EaseOut();
    else if (name == "EaseInOut")
        out = EaseInOut();
    else
        return false;
    return true;
}

float AnimationCurve::Evaluate(float time) const {
    // With no keys the curve acts as the identity.
    if (keys_.empty()) return time;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // Finds the first key later than time. The returns above leave times strictly between the end
    // keys, so a key exists on both sides.
    const auto next =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    // Slopes are per unit of time while t runs from 0 to 1, hence the factor span. EaseIn at 0.5
    // gives 0.5 * 1 - 0.125 * 2 = 0.25.
    const float t = (time - a.time) / span, t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * a.value + (t3 - 2 * t2 + t) * span * a.outSlope + (-2 * t3 + 3 * t2) * b.value +
           (t3 - t2) * span * b.inSlope;
}

}  // namespace engine
