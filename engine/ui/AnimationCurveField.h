/*
 * Reads an animation curve from JSON, either as a preset name or as an array of keys. Keys are
 * parsed first, noting which are marked linear and which bring their own slopes; then their order
 * is checked, and only then are the remaining slopes worked out from neighbouring keys. The
 * finished list goes to the AnimationCurve constructor.
 */
#pragma once

// Include in a Describe .cpp to give a type curve fields (see AnimationCurve for the forms).

#include <cmath>
#include <vector>

#include "engine/core/Describe.h"
#include "engine/ui/AnimationCurve.h"

namespace engine {

template <>
struct FieldCodec<AnimationCurve> {
    static constexpr const char* TypeName =
        "a curve: \"Linear\", \"EaseIn\", \"EaseOut\", \"EaseInOut\" or keys [[time, value], ...]";
    static void Read(const Json& v, AnimationCurve& out, ReadContext& c) {
        if (v.is_string()) {
            if (!AnimationCurve::Preset(v.get<std::string>(), out)) c.Fail(TypeName, v);
            return;
        }
        // Later steps index the array and subtract one from its size, so they rely on Fail not
        // returning.
        if (!v.is_array() || v.empty()) c.Fail(TypeName, v);
        std::vector<AnimationCurve::Keyframe> keys(v.size());
        std::vector<bool> linear(v.size(), false), given(v.size(), false);
        for (std::size_t i = 0; i < v.size(); ++i) {
            const Json& k = v[i];
            const bool shaped = k.is_array() && k.size() >= 2 && k.size() <= 4 && FitsFloat(k[0]) && FitsFloat(k[1]);
            if (!shaped)
                c.Fail("a key [time, value], [time, value, \"linear\"] or [time, value, inSlope, outSlope]", k);
            keys[i].time = k[0].get<float>();
            keys[i].value = k[1].get<float>();
            if (k.size() == 3) {
                if (!k[2].is_string() || k[2].get<std::string>() != "linear") c.Fail("\"linear\"", k[2]);
                linear[i] = true;
            } else if (k.size() == 4) {
                if (!FitsFloat(k[2]) || !FitsFloat(k[3])) c.Fail("two slopes", k);
                keys[i].inSlope = k[2].get<float>();
                keys[i].outSlope = k[3].get<float>();
                given[i] = true;
            }
        }
        // Slopes are taken from neighbours by index, before the constructor sorts, so the order
        // must already be right here. Equal times pass, which allows a jump.
        for (std::size_t i = 1; i < keys.size(); ++i) {
            if (keys[i].time < keys[i - 1].time) c.Fail("keys in order of time", v);
        }
        auto slope = [&](std::size_t a, std::size_t b) {
            const float dt = keys[b].time - keys[a].time;
            // Two keys at the same time have no finite slope between them; 0 avoids the division.
            return dt > 0 ? (keys[b].value - keys[a].value) / dt : 0.0f;
        };
        const std::size_t last = keys.size() - 1;
        for (std::size_t i = 0; i <= last; ++i) {
            if (given[i]) continue;
            if (linear[i]) {
                // Takes the slope of the segment on each side. For keys [0, 0], [1, 2, "linear"],
                // [3, 4] the middle key gets 2 in and 1 out. An end key uses its one segment for
                // both slopes, and a lone key gets 0. A segment is straight when the slopes at
                // both its ends equal its own.
                keys[i].inSlope = i > 0 ? slope(i - 1, i) : (last > 0 ? slope(0, 1) : 0.0f);
                keys[i].outSlope = i < last ? slope(i, i + 1) : keys[i].inSlope;
            } else {
                // Smooth: through the key along the line joining its neighbours; flat at the ends.
                const float s = (i > 0 && i < last) ? slope(i - 1, i + 1) : 0.0f;
                // In the same example without "linear", the middle key gets (4 - 0) / (3 - 0),
                // about 1.33, on both sides, so the curve has no corner there.
                keys[i].inSlope = keys[i].outSlope = s;
            }
        }
        out = AnimationCurve(std::move(keys));
    }
    static void Copy(const AnimationCurve& from, AnimationCurve& to, CloneContext&) { to = from; }
};

}  // namespace engine
