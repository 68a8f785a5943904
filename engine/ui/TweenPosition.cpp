/*
 * Writes a blend of From and To into the transform's local position at each Tweener sample.
 */
#include "engine/ui/TweenPosition.h"

#include "engine/core/GameObject.h"
#include "engine/ui/TweenerDescribe.h"

namespace engine {

void TweenPosition::Describe(TypeInfo<TweenPosition>& t) {
    t.Field("From", &TweenPosition::From).Field("To", &TweenPosition::To);
    DescribeCommon(t);
}

// Unclamped, so a curve above 1 overshoots To.
void TweenPosition::Apply(float curved) { transform()->SetLocalPosition(Vector3::LerpUnclamped(From, To, curved)); }

}  // namespace engine
