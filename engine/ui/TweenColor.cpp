/*
 * Blends a graphic's Color from From to To by the curved factor that Tweener passes to Apply.
 */
#include "engine/ui/TweenColor.h"

#include "engine/core/GameObject.h"
#include "engine/ui/TweenerDescribe.h"

namespace engine {

void TweenColor::Describe(TypeInfo<TweenColor>& t) {
    t.Field("From", &TweenColor::From).Field("To", &TweenColor::To);
    DescribeCommon(t);
}

void TweenColor::Apply(float curved) {
    // Looked up again while the reference is empty; without a graphic, nothing happens.
    if (!target_) target_ = GetComponent<Graphic>();
    if (Graphic* graphic = target_.get()) graphic->Color = engine::Color::LerpUnclamped(From, To, curved);
}

}  // namespace engine
