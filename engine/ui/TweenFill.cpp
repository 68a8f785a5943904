/*
 * Sets an image's FillAmount from the curved factor that Tweener passes to Apply.
 */
#include "engine/ui/TweenFill.h"

#include "engine/core/GameObject.h"
#include "engine/ui/TweenerDescribe.h"

namespace engine {

void TweenFill::Describe(TypeInfo<TweenFill>& t) {
    t.Field("From", &TweenFill::From).Field("To", &TweenFill::To);
    DescribeCommon(t);
}

void TweenFill::Apply(float curved) {
    if (!target_) target_ = GetComponent<Image>();
    // From 0.2 to 1 at 0.5 gives 0.6; the result is not clamped here.
    if (Image* image = target_.get()) image->FillAmount = From + (To - From) * curved;
}

}  // namespace engine
