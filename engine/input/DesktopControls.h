#pragma once

#include <string_view>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class RawInput;

// A desktop's stand-ins for a phone in the hand. Keys and a gamepad become the fingers and the tilt
// that the game's own touch and tilt controls read, so those controls stay the only rules:
// - steering (arrows or WASD, the left stick): in touch mode a virtual finger dragging on the left
//   half from an anchor; in tilt mode the acceleration of a phone turned and tipped in the hand;
// - fire (Space, gamepad A, right trigger): a finger held on the right half;
// - throttle (R or PageUp up, F or PageDown down, the right stick): taps along the throttle strip,
//   the bottom 50 pixels of the left half.
// - pause (the gamepad's Start): Escape, which the game reads, as a phone's back button is.
// The mouse needs nothing here: its left button is a finger already.
class DesktopControls {
public:
    enum class Steering { Stored, Touch, Tilt };

    // Finger ids of the virtual fingers; the frame lists touches by id, so steering comes after
    // fire, and a throttle tap after steering.
    static constexpr int kFireFinger = 100;
    static constexpr int kSteerFinger = 101;
    static constexpr int kThrottleFinger = 102;
    static bool IsVirtual(int fingerId) { return fingerId >= kFireFinger; }

    // The stored key the game chooses its steering by, and the value meaning tilt. The engine
    // doesn't include the game, so the names are repeated here; they must match its stored keys.
    static constexpr std::string_view kControlKey = "Control";
    static constexpr std::string_view kControlTilt = "Gyro";

    // A phone held for level flight reports this (in g): upright, leaning back by asin 0.3.
    static const Vector3 kLevelAcceleration;

    // Settings
    void SetSteering(Steering steering) { steering_ = steering; }  // Stored (default) reads the key above
    Steering steering() const { return steering_; }

    // Before each frame is built: virtual fingers into raw, the tilt eased towards the keys' aim.
    void Apply(RawInput& raw, int screenWidth, int screenHeight, float unscaledDeltaTime);

    // This frame
    bool tilting() const { return tilting_; }
    const Vector2& steer() const { return steer_; }  // keys and stick, x right, y up, length <= 1
    const Vector3& emulatedAcceleration() const { return acceleration_; }
    float throttle() const { return throttle_; }  // 0..1 along the strip, as last set

    // Tuning
    static constexpr float kSteerPixelsPerFrame = 0.5f;  // the game's smoothing doubles it: full drag is 1 px
    static constexpr float kMaxRollDegrees = 45;
    static constexpr float kMaxPitchDegrees = 30;
    static constexpr float kTiltSeconds = 0.2f;      // from level to full tilt
    static constexpr float kThrottleSeconds = 1.5f;  // along the whole strip
    static constexpr float kStickDeadZone = 0.2f;

private:
    bool TiltMode() const;
    void Steer(RawInput& raw, bool allowed, int width, int height);
    void Throttle(RawInput& raw, float direction, int width, float dt);
    void Tilt(float dt);
    void StartAsEscape(RawInput& raw);

    Steering steering_ = Steering::Stored;
    bool tilting_ = false;
    Vector2 steer_;
    Vector2 steerPosition_;
    float rollDegrees_ = 0;
    float pitchDegrees_ = 0;  // away from level
    Vector3 acceleration_ = kLevelAcceleration;
    float throttle_ = 0;
    bool escapeFromStart_ = false;
};

}  // namespace engine
