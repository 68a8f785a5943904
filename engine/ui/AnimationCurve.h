#pragma once

#include <string_view>
#include <vector>

namespace engine {

// A curve through keyframes, for tweens: time and value, with the slopes it leaves and enters
// each key at (cubic Hermite between keys). Outside the keys it holds the end values.
// In scene files: a preset name ("Linear", "EaseIn", "EaseOut", "EaseInOut"), or keys
// [[time, value], ...] which pass smoothly through each key, or [time, value, "linear"] for a key
// joined to its neighbours by straight lines, or [time, value, inSlope, outSlope].
class AnimationCurve {
public:
    struct Keyframe {
        float time = 0;
        float value = 0;
        float inSlope = 0;
        float outSlope = 0;
    };

    // Construction
    AnimationCurve() : AnimationCurve(Linear()) {}
    explicit AnimationCurve(std::vector<Keyframe> keys);
    static AnimationCurve Linear();
    static AnimationCurve EaseIn();
    static AnimationCurve EaseOut();
    static AnimationCurve EaseInOut();
    static bool Preset(std::string_view name, AnimationCurve& out);  // false for an unknown name

    float Evaluate(float time) const;
    const std::vector<Keyframe>& keys() const { return keys_; }

private:
    std::vector<Keyframe> keys_;  // by time
};

}  // namespace engine
