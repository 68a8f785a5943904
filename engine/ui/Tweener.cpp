/*
 * Advances a factor between 0 and 1 by frame time and hands its curved value to the subclass's
 * Apply. Update uses up the delay first, then moves the factor in the current direction, applies
 * the style's end rule and samples. The Play methods only set the direction and enable the tween,
 * so the factor carries on from where it stands.
 */
#include "engine/ui/Tweener.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

// The clock is a sum of float frame times: an end within this is reached (as for routine waits).
constexpr float kReached = 1e-5f;

}  // namespace

void Tweener::Start() { delayLeft_ = Delay; }

void Tweener::Update() {
    float dt = Time::deltaTime();
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > kReached) return;
        // With 0.010 s of delay left and a 0.016 s frame, the tween already moves by 0.006 s.
        dt = std::max(0.0f, -delayLeft_);  // what the frame had left after the delay ran out
        delayLeft_ = 0;
    }
    if (dt <= 0 && Duration > 0) return;  // time scale 0: frozen
    if (Duration <= 0) {
        factor_ = direction_ > 0 ? 1.0f : 0.0f;
    } else {
        factor_ += direction_ * dt / Duration;
    }
    switch (Style) {
        case TweenStyle::Once:
            if (direction_ > 0 ? factor_ >= 1 - kReached : factor_ <= kReached) {
                factor_ = direction_ > 0 ? 1.0f : 0.0f;
                Sample(factor_);
                Finish();
                return;
            }
            break;
        case TweenStyle::Loop:
            if (factor_ > 1 || factor_ < 0) factor_ = Mathf::Repeat(factor_, 1.0f);
            break;
        case TweenStyle::PingPong:
            // Reflects the overshoot: 1.2 becomes 0.8, heading back. The clamp below covers a step
            // too long for one reflection.
            if (factor_ > 1) {
                factor_ = 2 - factor_;
                direction_ = -1;
            } else if (factor_ < 0) {
                factor_ = -factor_;
                direction_ = 1;
            }
            factor_ = Mathf::Clamp01(factor_);
            break;
    }
    Sample(factor_);
}

void Tweener::Finish() {
    // Disabled before the event, so a handler that plays the tween again leaves it enabled.
    SetEnabled(false);
    OnFinished.Invoke();
}

void Tweener::Sample(float factor) { Apply(Curve.Evaluate(factor)); }

void Tweener::Play(bool forward) {
    direction_ = forward ? 1.0f : -1.0f;
    SetEnabled(true);
}

void Tweener::PlayForward() { Play(true); }

void Tweener::PlayReverse() { Play(false); }

void Tweener::Toggle() { Play(direction_ < 0); }

void Tweener::ResetToBeginning() {
    factor_ = direction_ > 0 ? 0.0f : 1.0f;
    delayLeft_ = Delay;
    Sample(factor_);
}

void Tweener::ResetAndPlay() {
    direction_ = 1;
    ResetToBeginning();
    PlayForward();
}

}  // namespace engine
