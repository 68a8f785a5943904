#include "engine/input/DesktopControls.h"

#include <algorithm>
#include <cmath>

#include "engine/input/RawInput.h"
#include "engine/math/Mathf.h"
#include "engine/prefs/PlayerPrefs.h"

namespace engine {
namespace {

constexpr float kLevelPitchDegrees = 17.4576f;  // asin(0.3): the game flies level at a.z = -0.3
constexpr float kStripHeight = 50;              // the throttle strip along the bottom of the left half
constexpr float kTopStrip = 100;                // the left half's top strip steers nothing
constexpr float kMargin = 10;

float Axis(const RawInput& raw, KeyCode a, KeyCode b, KeyCode minusA, KeyCode minusB) {
    return static_cast<float>((raw.Key(a) || raw.Key(b)) ? 1 : 0) -
           static_cast<float>((raw.Key(minusA) || raw.Key(minusB)) ? 1 : 0);
}

// Inside the dead zone nothing; beyond it the stick's reach is rescaled to 0..1.
Vector2 Stick(float x, float y) {
    const Vector2 v(x, y);
    const float length = v.magnitude();
    if (length <= DesktopControls::kStickDeadZone) return Vector2::zero;
    const float scaled =
        std::min(1.0f, (length - DesktopControls::kStickDeadZone) / (1 - DesktopControls::kStickDeadZone));
    return v * (scaled / length);
}

}  // namespace

const Vector3 DesktopControls::kLevelAcceleration(0, -0.953939f, -0.3f);

bool DesktopControls::TiltMode() const {
    if (steering_ != Steering::Stored) return steering_ == Steering::Tilt;
    return PlayerPrefs::GetString(kControlKey) == kControlTilt;
}

void DesktopControls::Apply(RawInput& raw, int width, int height, float dt) {
    Vector2 keys(Axis(raw, KeyCode::RightArrow, KeyCode::D, KeyCode::LeftArrow, KeyCode::A),
                 Axis(raw, KeyCode::UpArrow, KeyCode::W, KeyCode::DownArrow, KeyCode::S));
    steer_ = Vector2::ClampMagnitude(keys + Stick(raw.axis(GamepadAxis::LeftX), raw.axis(GamepadAxis::LeftY)), 1);
    tilting_ = TiltMode();

    // Fire: a finger resting in the middle of the right half.
    const bool fire = raw.Key(KeyCode::Space) || raw.Key(KeyCode::GamepadA) || raw.Key(KeyCode::GamepadRightTrigger);
    if (fire && !raw.FingerHeld(kFireFinger)) {
        raw.FingerDown(kFireFinger, Vector2(static_cast<float>(width) * 0.75f, static_cast<float>(height) * 0.5f));
    } else if (!fire && raw.FingerHeld(kFireFinger)) {
        raw.FingerUp(kFireFinger, raw.FindFinger(kFireFinger)->position);
    }

    float throttleDirection = Axis(raw, KeyCode::R, KeyCode::PageUp, KeyCode::F, KeyCode::PageDown);
    if (throttleDirection == 0) throttleDirection = Stick(0, raw.axis(GamepadAxis::RightY)).y;
    // One thumb on a phone's left half steers or sets the throttle: setting it pauses key steering.
    Steer(raw, !tilting_ && throttleDirection == 0, width, height);
    Throttle(raw, throttleDirection, width, dt);
    Tilt(dt);
    StartAsEscape(raw);
}

void DesktopControls::StartAsEscape(RawInput& raw) {
    const bool start = raw.Key(KeyCode::GamepadStart);
    if (start && !escapeFromStart_) raw.KeyDown(KeyCode::Escape);
    if (!start && escapeFromStart_) raw.KeyUp(KeyCode::Escape);
    escapeFromStart_ = start;
}

void DesktopControls::Steer(RawInput& raw, bool allowed, int width, int height) {
    const float left = kMargin;
    const float right = static_cast<float>(width / 2) - kMargin;
    const float bottom = kStripHeight + kMargin;
    const float top = static_cast<float>(height) - kTopStrip - kMargin;
    const bool want = allowed && steer_ != Vector2::zero;
    const RawInput::Finger* finger = raw.FindFinger(kSteerFinger);
    if (!want) {
        if (finger && finger->down) raw.FingerUp(kSteerFinger, steerPosition_);
        return;
    }
    if (!finger) {
        // Touch down at the anchor, once the throttle finger is gone: two fingers on the left half
        // would share the game's drag anchor.
        if (raw.FindFinger(kThrottleFinger)) return;
        steerPosition_ = Vector2((left + right) * 0.5f, (bottom + top) * 0.5f);
        raw.FingerDown(kSteerFinger, steerPosition_);
        return;
    }
    if (!finger->down) return;  // lifted this frame; touches down again at the anchor next frame
    // The game's drag follows the finger's motion and halves when it rests, so a held direction keeps
    // the finger moving: at v pixels a frame the drag settles at 2v.
    const Vector2 next = steerPosition_ + steer_ * kSteerPixelsPerFrame;
    if (next.x < left || next.x > right || next.y < bottom || next.y > top) {
        raw.FingerUp(kSteerFinger, steerPosition_);  // at the edge of the area: lift, and start again
        return;
    }
    steerPosition_ = next;
    raw.FingerMove(kSteerFinger, steerPosition_);
}

void DesktopControls::Throttle(RawInput& raw, float direction, int width, float dt) {
    const float stripWidth = static_cast<float>(width / 2);
    // A real finger on the strip sets the throttle too: the keys carry on from where it left it.
    for (const RawInput::Finger& f : raw.fingers()) {
        if (!IsVirtual(f.id) && f.down && f.position.x <= stripWidth && f.position.y <= kStripHeight) {
            throttle_ = std::clamp(f.position.x / stripWidth, 0.0f, 1.0f);
        }
    }
    const RawInput::Finger* finger = raw.FindFinger(kThrottleFinger);
    if (direction == 0) {
        if (finger && finger->down) raw.FingerUp(kThrottleFinger, finger->position);
        return;
    }
    throttle_ = std::clamp(throttle_ + direction * dt / kThrottleSeconds, 0.0f, 1.0f);
    // Taps, not a drag: a tap moves the throttle without steering, since a touch that begins only
    // sets the drag's anchor and one that ends where it began drags nothing.
    if (finger && finger->down) {
        raw.FingerUp(kThrottleFinger, finger->position);
    } else if (!finger && !raw.FindFinger(kSteerFinger)) {
        raw.FingerDown(kThrottleFinger, Vector2(throttle_ * stripWidth, kStripHeight * 0.5f));
    }
}

void DesktopControls::Tilt(float dt) {
    const Vector2 aim = tilting_ ? steer_ : Vector2::zero;
    rollDegrees_ = Mathf::MoveTowards(rollDegrees_, aim.x * kMaxRollDegrees, kMaxRollDegrees / kTiltSeconds * dt);
    pitchDegrees_ = Mathf::MoveTowards(pitchDegrees_, aim.y * kMaxPitchDegrees, kMaxPitchDegrees / kTiltSeconds * dt);
    // Gravity in the phone's axes (x right, y up the screen, z out of it), turned like a wheel by
    // the roll and tipped back by the pitch: up tips the top away, as pushing a stick forward.
    const float roll = rollDegrees_ * Mathf::Deg2Rad;
    const float pitch = (kLevelPitchDegrees + pitchDegrees_) * Mathf::Deg2Rad;
    acceleration_ = Vector3(std::sin(roll) * std::cos(pitch), -std::cos(roll) * std::cos(pitch), -std::sin(pitch));
}

}  // namespace engine
