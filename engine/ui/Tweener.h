#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/AnimationCurve.h"

namespace engine {

// Once stops at the end; Loop starts over; PingPong turns back at each end.
enum class TweenStyle { Once, Loop, PingPong };

// Runs a value between From and To over Duration seconds of scaled time, after Delay, shaped by
// Curve: the base of the four tweens. Only an enabled tween moves: a disabled one holds where it
// is, time scale 0 freezes it. The delay is counted when the tween first starts and again after
// every ResetToBeginning; playing in either direction continues from where the tween stands.
// A Once tween that reaches its end raises OnFinished and disables itself.
class Tweener : public Behaviour {
public:
    void Start() override;
    void Update() override;

    float Duration = 1.0f;
    float Delay = 0.0f;
    AnimationCurve Curve;
    TweenStyle Style = TweenStyle::Once;
    Event OnFinished;

    // Operations (also by name, for buttons and the game)
    void PlayForward();  // towards To, enabling the tween
    void PlayReverse();  // towards From, enabling the tween
    void Play(bool forward);
    void Toggle();            // plays the other way
    void ResetToBeginning();  // back to the start of the current direction, shown at once; delay re-armed
    void ResetAndPlay();      // ResetToBeginning, then PlayForward: a flash

    // Queries
    float factor() const { return factor_; }  // 0 at From, 1 at To, before the curve
    bool playingForward() const { return direction_ > 0; }
    void Sample(float factor);  // shows the value at a factor now, without moving the tween

protected:
    virtual void Apply(float curved) = 0;  // curved: Curve(factor), usually 0..1

    template <class T>
    static void DescribeCommon(TypeInfo<T>& t);

private:
    void Finish();

    float factor_ = 0;
    float direction_ = 1;
    float delayLeft_ = 0;
};

}  // namespace engine
