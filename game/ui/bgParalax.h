#pragma once

#include "engine/core/Core.h"

namespace game {

// The menu backdrop: two images scrolled left by speed each frame (not scaled by time), each put
// back behind the other once it passes its threshold, so the backdrop never runs out.
class bgParalax final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<bgParalax>& t);

    engine::Ref<engine::GameObject> bgOne;
    engine::Ref<engine::GameObject> bgTwo;
    float speed = 0.0f;

    // Thresholds and spacings in the images' local x
    static constexpr float kOneThreshold = 1063.0f;
    static constexpr float kOneSpacing = 1360.0f;  // right of the second image
    static constexpr float kTwoThreshold = -4668.0f;
    static constexpr float kTwoSpacing = 4668.0f;  // left of the first image

    // Callbacks
    void Update() override;

    void ScrollingPlatform(float step);  // one scroll step
};

}  // namespace game
