/*
 * Writes a blend of From and To into the transform's local scale at each Tweener sample.
 */
#include "engine/ui/TweenScale.h"

#include "engine/core/GameObject.h"
#include "engine/ui/TweenerDescribe.h"

namespace engine {

void TweenScale::Describe(TypeInfo<TweenScale>& t) {
    t.Field("From", &TweenScale::From).Field("To", &TweenScale::To);
    DescribeCommon(t);
}

// Unclamped, so a curve may overshoot and settle back.
void TweenScale::Apply(float curved) { transform()->SetLocalScale(Vector3::LerpUnclamped(From, To, curved)); }

}  // namespace engine
