#pragma once

#include "engine/core/Core.h"

namespace game {

// The menu backdrop: two images scrolled left by speed each frame (not scaled by time), each put
// back beside the other once it passes its threshold, so the backdrop never runs out. Positions are
// the images' local x; the thresholds and spacings default to the fixed values of a backdrop drawn in
// canvas units, and a scene whose images loop at other places sets its own.
class bgParalax final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<bgParalax>& t);

    engine::Ref<engine::GameObject> bgOne;
    engine::Ref<engine::GameObject> bgTwo;
    float speed = 0.0f;

    static constexpr float kOneThreshold = 1063.0f;
    static constexpr float kOneSpacing = 1360.0f;  // right of the second image
    static constexpr float kTwoThreshold = -4668.0f;
    static constexpr float kTwoSpacing = 4668.0f;  // left of the first image

    float oneThreshold = kOneThreshold;
    float oneSpacing = kOneSpacing;  // the first image goes back this far right of the second
    float twoThreshold = kTwoThreshold;
    float twoSpacing = kTwoSpacing;  // the second goes back this far left of the first: negative is right

    // Callbacks
    void Update() override;

    void ScrollingPlatform(float step);  // one scroll step
};

}  // namespace game
