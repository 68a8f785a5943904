#include "game/bot/BotFingers.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/input/ScriptedInput.h"
#include "engine/math/Mathf.h"

namespace game {

using engine::ScriptedInput;
using engine::Vector2;
using engine::Vector3;

void BotFingers::Begin(int screenWidth, int screenHeight, bool tilt, Vector2 steerHome, Vector2 firePoint) {
    width_ = screenWidth;
    height_ = screenHeight;
    tilt_ = tilt;
    home_ = steerHome;
    firePoint_ = firePoint;
    steer_ = drag_ = Vector2::zero;
    fire_ = false;
    steerDown_ = false;
    phase_ = Phase::None;
    pending_ = Pending::None;
}

Vector2 BotFingers::ToDrag(Vector2 touch) const { return {touch.x, static_cast<float>(height_) - touch.y}; }
Vector2 BotFingers::ToTouch(Vector2 drag) const { return {drag.x, static_cast<float>(height_) - drag.y}; }

void BotFingers::Steer(Vector2 steer) { steer_ = Vector2::ClampMagnitude(steer, 1.0f); }

void BotFingers::Fire(bool held) { fire_ = held; }

void BotFingers::SetThrottle(float value) {
    value = engine::Mathf::Clamp01(value);
    if (std::abs(value - throttle_) < 0.01f) return;
    throttle_ = value;
    // A newer value replaces one not yet tapped; a button tap keeps its turn.
    if (pending_ != Pending::Button) pending_ = Pending::Throttle;
}

void BotFingers::Tap(Vector2 point) {
    pending_ = Pending::Button;
    pendingPoint_ = point;
}

Vector3 BotFingers::TiltFor(Vector2 steer) {
    // The controls read roll from a.x and pitch from a.z, level at a.z = -0.3.
    float ax = 0.7f * steer.x;
    float az = -0.3f + 1.4f * steer.y;
    const float side = std::sqrt(ax * ax + az * az);
    if (side > 0.98f) {
        ax *= 0.98f / side;
        az *= 0.98f / side;
    }
    return {ax, -std::sqrt(std::max(0.0f, 1.0f - ax * ax - az * az)), az};
}

void BotFingers::Apply() {
    std::array<ScriptedInput::Finger, 3> fingers{};
    int count = 0;
    if (phase_ == Phase::None && pending_ != Pending::None) {
        tapIsButton_ = pending_ == Pending::Button;
        // The strip's right end is the fire area's left edge: stay a pixel inside the left half.
        const float halfWidth = static_cast<float>(width_ / 2);
        tapPoint_ = tapIsButton_ ? pendingPoint_ : Vector2(throttle_ * (halfWidth - 1.0f), kStripY);
        pending_ = Pending::None;
        phase_ = Phase::Lift;
    }
    // A button is pressed by the interface's pointer, which follows the first finger: every finger lifts.
    const bool fireNow = fire_ && !(phase_ != Phase::None && tapIsButton_);
    if (fireNow) fingers[count++] = {kFireFinger, firePoint_};

    switch (phase_) {
        case Phase::Lift:
            steerDown_ = false;
            drag_ = Vector2::zero;
            phase_ = Phase::Down;
            break;
        case Phase::Down:
            fingers[count++] = {kTapFinger, tapPoint_};
            phase_ = Phase::Up;
            break;
        case Phase::Up:
            phase_ = Phase::None;
            break;
        case Phase::None:
            if (tilt_) break;
            if (!steerDown_) {
                // A new touch only sets the game's anchor.
                steerDown_ = true;
                steerId_ = steerId_ >= kLastSteerFinger ? kFirstSteerFinger : steerId_ + 1;
                anchor_ = ToDrag(home_);
                steerTouch_ = home_;
                drag_ = Vector2::zero;
            } else if ((anchor_ - ToDrag(home_)).magnitude() > kRehomeDistance) {
                // The game lists touches by id: the old finger's lift comes before the new one's touch,
                // so a higher id re-anchors in the same frame. Past the last id, lift for a frame.
                if (steerId_ >= kLastSteerFinger) {
                    steerDown_ = false;
                    drag_ = Vector2::zero;
                    break;
                }
                drag_ = ToDrag(steerTouch_) - anchor_;  // the lifting finger's last drag
                fingers[count++] = {++steerId_, home_};
                anchor_ = ToDrag(home_);
                steerTouch_ = home_;
                break;
            } else {
                drag_ = steer_;
                const Vector2 point = anchor_ + steer_;
                anchor_ = anchor_ + steer_ * 0.5f;
                steerTouch_ = ToTouch(point);
            }
            fingers[count++] = {steerId_, steerTouch_};
            break;
    }
    std::sort(fingers.begin(), fingers.begin() + count,
              [](const ScriptedInput::Finger& a, const ScriptedInput::Finger& b) { return a.fingerId < b.fingerId; });
    ScriptedInput::SetTouches(std::span<const ScriptedInput::Finger>(fingers.data(), static_cast<std::size_t>(count)));
    if (tilt_) ScriptedInput::SetAcceleration(TiltFor(steer_));
}

void BotFingers::Release() {
    ScriptedInput::SetTouches({});
    if (tilt_) ScriptedInput::SetAcceleration(TiltFor(Vector2::zero));
    steerDown_ = false;
    drag_ = Vector2::zero;
    phase_ = Phase::None;
    pending_ = Pending::None;
}

}  // namespace game
