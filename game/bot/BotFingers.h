#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace game {

// The bot's hands on the phone: one finger dragging on the left half to steer, one resting on the
// right half to fire, taps on the throttle strip and on buttons; or the phone's tilt in place of the
// steering finger. Everything goes out through engine::ScriptedInput, so the game reads the bot as it
// reads a person. What is applied in one frame is read by the game in the next.
class BotFingers {
public:
    // Construction: the screen's size, tilt or touch steering, where the steering finger touches
    // down and where the fire finger rests (touch coordinates: pixels from the bottom left).
    void Begin(int screenWidth, int screenHeight, bool tilt, engine::Vector2 steerHome, engine::Vector2 firePoint);

    // This frame's wishes
    void Steer(engine::Vector2 steer);  // x rolls right, y pulls the nose up; length at most 1
    void Fire(bool held);
    void SetThrottle(float value);    // 0..1 along the strip; a tap when it changes
    void Tap(engine::Vector2 point);  // a button's screen point, once the tap under way is done

    // Hands this frame's fingers (or tilt) to the scripted input; Release lifts everything.
    void Apply();
    void Release();

    // Queries
    bool tapping() const { return phase_ != Phase::None || pending_ != Pending::None; }
    bool tilt() const { return tilt_; }
    float throttle() const { return throttle_; }
    engine::Vector2 drag() const { return drag_; }  // what the game reads from the steering finger this frame
    bool steeringDown() const { return steerDown_; }
    static engine::Vector3 TiltFor(engine::Vector2 steer);  // the phone's gravity, in g, that steers so

    // The game halves a resting drag every frame and clamps it at 1 px, so the whole steering range
    // is a drag of 1 px: the finger moves by what it wants minus half of what it had.
    static constexpr float kRehomeDistance = 120.0f;  // pixels the drag anchor wanders before the finger lifts
    static constexpr int kFirstSteerFinger = 1;
    static constexpr int kLastSteerFinger = 60;
    static constexpr int kFireFinger = 90;
    static constexpr int kTapFinger = 95;
    static constexpr float kStripY = 25.0f;  // the middle of the throttle strip

private:
    enum class Phase { None, Lift, Down, Up };
    enum class Pending { None, Throttle, Button };

    engine::Vector2 ToDrag(engine::Vector2 touch) const;  // drag coordinates: y from the top
    engine::Vector2 ToTouch(engine::Vector2 drag) const;

    int width_ = 0;
    int height_ = 0;
    bool tilt_ = false;
    engine::Vector2 home_;
    engine::Vector2 firePoint_;
    engine::Vector2 steer_;
    engine::Vector2 drag_;
    bool fire_ = false;
    float throttle_ = 0.0f;

    // The steering finger, with the game's drag anchor mirrored in drag coordinates
    bool steerDown_ = false;
    int steerId_ = kFirstSteerFinger - 1;
    engine::Vector2 anchor_;
    engine::Vector2 steerTouch_;

    // A tap: the fingers in the way lift for a frame, the tap goes down one frame and up the next
    Phase phase_ = Phase::None;
    bool tapIsButton_ = false;
    engine::Vector2 tapPoint_;
    Pending pending_ = Pending::None;
    engine::Vector2 pendingPoint_;
};

}  // namespace game
