/*
 * Scrolls two images left and sets each back relative to the other when it passes its threshold.
 */
#include "game/ui/bgParalax.h"

#include "engine/core/Describe.h"

namespace game {

void bgParalax::Describe(engine::TypeInfo<bgParalax>& t) {
    t.Field("bgOne", &bgParalax::bgOne);
    t.Field("bgTwo", &bgParalax::bgTwo);
    t.Field("speed", &bgParalax::speed);
    t.Field("oneThreshold", &bgParalax::oneThreshold);
    t.Field("oneSpacing", &bgParalax::oneSpacing);
    t.Field("twoThreshold", &bgParalax::twoThreshold);
    t.Field("twoSpacing", &bgParalax::twoSpacing);
    t.Method("ScrollingPlatform", &bgParalax::ScrollingPlatform);
}

void bgParalax::Update() { ScrollingPlatform(speed); }

void bgParalax::ScrollingPlatform(float step) {
    if (!bgOne || !bgTwo) return;
    engine::Transform& one = *bgOne->transform();
    engine::Transform& two = *bgTwo->transform();
    engine::Vector3 p = one.localPosition();
    p.x -= step;
    // With the defaults and a step of 2, an x of 1064 falls to 1062, below 1063; with the second
    // image at 0 it becomes 1360.
    if (p.x < oneThreshold) p.x = two.localPosition().x + oneSpacing;
    one.SetLocalPosition(p);
    engine::Vector3 q = two.localPosition();
    q.x -= step;
    // Measured from the first image's position after this step, whereas the first used the
    // second's position before it.
    if (q.x < twoThreshold) q.x = one.localPosition().x - twoSpacing;
    two.SetLocalPosition(q);
}

}  // namespace game
