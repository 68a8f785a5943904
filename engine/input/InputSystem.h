#pragma once

#include <bitset>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/input/DesktopControls.h"
#include "engine/input/InputSource.h"
#include "engine/input/KeyCode.h"
#include "engine/input/RawInput.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector3.h"

namespace engine {

// The input part of the frame, first in it: the source reports what happened since the last frame,
// the desktop controls add their virtual fingers and tilt, and this frame's touches (with phases and
// deltas), keys (held, down, up) and acceleration are fixed for everything that reads Input. The
// first real finger (the mouse, a touchscreen or a script, never a virtual one) drives the
// interface's pointer.
class InputSystem final : public EngineSystem {
public:
    enum class Source { Live, Scripted };

    explicit InputSystem(Source source);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    static InputSystem& Instance();  // outside a run: logs an error and aborts
    static bool HasInstance() { return instance_ != nullptr; }

    void OnFrameBegin() override;

    // Operations
    bool Rumble() { return source_->Rumble(); }  // the device services' vibration handler
    void SetGyroEnabled(bool enabled) { gyroEnabled_ = enabled; }
    DesktopControls& desktop() { return desktop_; }
    RawInput& raw() { return raw_; }  // what the sources feed between frames

    // This frame
    Source source() const { return sourceKind_; }
    std::span<const Touch> touches() const { return touches_; }
    bool GetKey(KeyCode key) const { return Test(keys_, key); }
    bool GetKeyDown(KeyCode key) const { return Test(keysDown_, key); }
    bool GetKeyUp(KeyCode key) const { return Test(keysUp_, key); }
    bool anyKey() const { return keys_.any(); }
    const Vector3& acceleration() const { return acceleration_; }
    const Vector2& mousePosition() const { return mousePosition_; }
    bool gyroEnabled() const { return gyroEnabled_; }

    // Taps in quick succession at about the same place count up.
    static constexpr float kTapSeconds = 0.3f;
    static constexpr float kTapPixels = 40;

private:
    struct Held {
        int id;
        Vector2 position;
        int tapCount;
        bool onInterface;
    };

    static bool Test(const std::bitset<kKeyCodeCount>& bits, KeyCode key) {
        return static_cast<std::size_t>(key) < kKeyCodeCount && bits.test(static_cast<std::size_t>(key));
    }
    void BuildTouches(double now, float dt);
    int TapCount(const Vector2& position, double now) const;
    void FeedPointer();

    static inline InputSystem* instance_ = nullptr;
    Source sourceKind_;
    std::unique_ptr<InputSource> source_;
    RawInput raw_;
    DesktopControls desktop_;
    std::vector<Touch> touches_;
    std::vector<Held> held_;      // fingers the previous frame reported down
    std::vector<Held> heldNext_;  // swapped with held_ each frame
    std::bitset<kKeyCodeCount> keys_, keysDown_, keysUp_;
    Vector3 acceleration_ = DesktopControls::kLevelAcceleration;
    Vector2 mousePosition_;
    bool gyroEnabled_ = false;
    Vector2 lastTapPosition_;
    double lastTapTime_ = -1e9;
    int lastTapCount_ = 0;
    int pointerFinger_ = -1;  // the finger the interface's pointer follows
};

}  // namespace engine
