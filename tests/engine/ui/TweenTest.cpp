/*
 * Drives tweens frame by frame through a headless world and checks where their targets are after a
 * known time. Most tests slide an object from x 0 to x 100 in one second, so that x reads as the
 * percentage of the run completed. The tests cover delays, reversing, resetting, pausing, curves,
 * repeating styles and the finish event.
 */
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenColor.h"
#include "engine/ui/TweenFill.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "tests/engine/ui/ClickCounter.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine;

namespace ui_tests {
namespace {

// Frames are 1/60 s: 30 frames make half a second.
constexpr int kHalfSecond = 30;

class TweenTest : public UIFixture {
protected:
    // The tween is returned disabled and does not move until it is told to play. From, To and
    // Duration are fixed because the expected positions in the tests are worked out from them.
    TweenPosition* MakeSlide(float delay) {
        GameObject* object = GameObject::Create("Play_button");
        auto* tween = object->AddComponent<TweenPosition>();
        tween->SetEnabled(false);  // as scene content has them: waiting to be played
        tween->From = Vector3(0, 0, 0);
        tween->To = Vector3(100, 0, 0);
        tween->Duration = 1.0f;
        tween->Delay = delay;
        return tween;
    }
    static float X(const Tweener* tween) { return tween->transform()->localPosition().x; }
};

// One line of a script played on a single tween. Each step starts from the state the previous one
// left, so a line cannot be moved or removed without working out those after it again.
struct TimingStep {
    const char* action;  // "forward", "reverse", "reset", "flash", "" (just wait)
    int halfSeconds;     // then wait this long
    float x;             // and expect this position
    bool enabled;
};

TEST_F(TweenTest, ForwardReverseAndResetTimingWithADelay) {
    TweenPosition* tween = MakeSlide(0.5f);
    const TimingStep steps[] = {
        {"forward", 1, 0, true},                             // the delay: nothing moves yet
        {"", 1, 50, true},                                   // halfway through the second
        {"", 1, 100, false},                                 // at the end: done and disabled
        {"", 2, 100, false},      {"reverse", 1, 50, true},  // no delay when turning round
        {"", 1, 0, false},        {"forward", 1, 50, true},  // nor when playing on from the end
        {"reset", 0, 0, true},                               // back to the start at once, delay armed again
        {"", 1, 0, true},         {"", 1, 50, true},
        {"reverse", 0, 50, true}, {"reset", 0, 100, true},  // the beginning of a reverse play is To
        {"", 1, 100, true},                                 // its delay
        {"", 2, 0, false},        {"flash", 0, 0, true},    // reset and play forward
        {"", 3, 100, false},
    };
    int n = 0;
    for (const TimingStep& step : steps) {
        SCOPED_TRACE("step " + std::to_string(n++) + " " + step.action);
        const std::string action = step.action;
        if (action == "forward") tween->PlayForward();
        if (action == "reverse") tween->PlayReverse();
        if (action == "reset") tween->ResetToBeginning();
        if (action == "flash") tween->ResetAndPlay();
        // With 0 half seconds the position is expected straight after the call, which checks that
        // a reset moves the object itself and does not wait for the next frame.
        world.Step(step.halfSeconds * kHalfSecond);
        // One frame moves the object by 100 / 60 = 1.67, so this tolerance catches a run or a
        // delay that is a single frame off.
        EXPECT_NEAR(X(tween), step.x, 0.05f);
        EXPECT_EQ(tween->enabled(), step.enabled);
    }
}

TEST_F(TweenTest, ADisabledTweenHoldsWhereItIs) {
    TweenPosition* tween = MakeSlide(0);
    tween->PlayForward();
    world.Step(kHalfSecond);
    EXPECT_NEAR(X(tween), 50, 0.05f);
    tween->SetEnabled(false);
    world.Step(4 * kHalfSecond);
    EXPECT_NEAR(X(tween), 50, 0.05f);
    tween->SetEnabled(true);  // switched on again, it carries on from there
    world.Step(kHalfSecond / 2);
    EXPECT_NEAR(X(tween), 75, 0.05f);
}

TEST_F(TweenTest, TimeScaleZeroFreezesTweensAndTheirDelays) {
    TweenPosition* moving = MakeSlide(0);
    TweenPosition* waiting = MakeSlide(0.5f);
    moving->PlayForward();
    waiting->PlayForward();
    world.Step(kHalfSecond / 2);
    Time::SetTimeScale(0);
    world.Step(4 * kHalfSecond);
    EXPECT_NEAR(X(moving), 25, 0.05f);
    EXPECT_NEAR(X(waiting), 0, 0.05f);
    EXPECT_TRUE(moving->enabled());
    Time::SetTimeScale(1);
    // The delay is frozen along with the motion. The waiting tween had used 0.25 s of its 0.5 s,
    // so in this half second it waits another 0.25 s and then moves for 0.25 s, to x 25.
    world.Step(kHalfSecond);
    EXPECT_NEAR(X(moving), 75, 0.05f);
    EXPECT_NEAR(X(waiting), 25, 0.05f);
}

TEST_F(TweenTest, EachTweenDrivesItsOwnTarget) {
    GameObject* canvas = MakeCanvas();
    GameObject* bar =
        MakeElement("Fuel", canvas, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), Vector2::zero, Vector2(100, 20));
    auto* image = bar->AddComponent<Image>();
    auto* fill = bar->AddComponent<TweenFill>();
    fill->From = 1;
    fill->To = 0;
    auto* color = bar->AddComponent<TweenColor>();
    color->From = Color::white;
    color->To = Color(1, 0, 0, 0);
    auto* scale = bar->AddComponent<TweenScale>();
    scale->From = Vector3::zero;
    scale->To = Vector3::one;
    // The list needs its type spelled out, as the three pointers have different types and share
    // only the Tweener base.
    for (Tweener* t : std::initializer_list<Tweener*>{fill, color, scale}) t->Duration = 1;
    world.Step(kHalfSecond);  // enabled from the start, they play at once
    EXPECT_NEAR(image->FillAmount, 0.5f, 1e-3f);
    EXPECT_NEAR(image->Color.g, 0.5f, 1e-3f);
    EXPECT_NEAR(image->Color.a, 0.5f, 1e-3f);
    EXPECT_NEAR(bar->transform()->localScale().x, 0.5f, 1e-3f);
    // The 100 wide bar is halved by its scale alone; with FillMethod left at its default, the half
    // fill takes nothing off the width.
    EXPECT_NEAR(Bounds().width, 50, 0.1f);  // drawn at its scale
}

TEST_F(TweenTest, CurvesShapeTheRun) {
    TweenPosition* tween = MakeSlide(0);
    tween->Curve = AnimationCurve::EaseIn();
    tween->PlayForward();
    world.Step(kHalfSecond);
    EXPECT_NEAR(X(tween), 25, 0.1f);  // t squared
    tween->Curve = AnimationCurve::EaseInOut();
    // Sample places the object at once, with no frame in between: 3 x 0.25^2 - 2 x 0.25^3 =
    // 0.15625 of the way.
    tween->Sample(0.25f);
    EXPECT_NEAR(X(tween), 100 * 0.15625f, 0.1f);  // smoothstep
}

TEST_F(TweenTest, LoopAndPingPongKeepGoing) {
    TweenPosition* loop = MakeSlide(0);
    loop->Style = TweenStyle::Loop;
    TweenPosition* bob = MakeSlide(0);
    bob->Style = TweenStyle::PingPong;
    loop->PlayForward();
    bob->PlayForward();
    // After 1.5 s the loop is halfway through its second run and the ping-pong halfway back. Both
    // are at x 50, so the direction has to be checked to tell them apart.
    world.Step(3 * kHalfSecond);
    EXPECT_NEAR(X(loop), 50, 0.1f);
    EXPECT_NEAR(X(bob), 50, 0.1f);
    EXPECT_FALSE(bob->playingForward());
    EXPECT_TRUE(loop->enabled() && bob->enabled());
}

TEST_F(TweenTest, OperationsAreCalledByNameAndFinishingRaisesTheEventOnce) {
    TweenPosition* tween = MakeSlide(0);
    auto* counter = tween->gameObject()->AddComponent<ClickCounter>();
    tween->OnFinished.AddListener({tween->gameObject(), counter, "Count", {}});
    // The message must reach the tween although it is disabled, since playing is what enables it.
    tween->gameObject()->SendMessage("PlayForward");
    EXPECT_TRUE(tween->enabled());
    // The run ends after one second; the remaining half second would show an event that is raised
    // again.
    world.Step(3 * kHalfSecond);
    EXPECT_NEAR(X(tween), 100, 0.05f);
    EXPECT_EQ(counter->count, 1);
    tween->gameObject()->SendMessage("ResetToBeginning");
    EXPECT_NEAR(X(tween), 0, 0.05f);
    // A reset leaves a finished tween disabled and does not raise the event again.
    EXPECT_FALSE(tween->enabled());
    EXPECT_EQ(counter->count, 1);
}

}  // namespace
}  // namespace ui_tests
