/*
 * Builds one frame's input from what the source and the desktop controls put into raw_.
 * OnFrameBegin collects, works out which keys changed, then lets BuildTouches compare raw_'s
 * fingers with held_, the fingers that were down a frame ago, to give each touch its phase.
 * FeedPointer runs after that, since it follows one finger through the finished touch list.
 * Everything read during the frame comes from these results, not from raw_.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SystemInstance.h"
#include "engine/input/Cursor.h"
#include "engine/input/LiveInput.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Screen.h"
#include "engine/ui/UIPointer.h"
#include "engine/ui/UISystem.h"

namespace engine {

InputSystem::InputSystem(Source source) : sourceKind_(source) {
    if (source == Source::Live) {
        source_ = std::make_unique<LiveInput>();
    } else {
        source_ = std::make_unique<ScriptedInput>();
    }
    touches_.reserve(16);
    held_.reserve(16);
    heldNext_.reserve(16);
    instance_ = this;
    Cursor::Reset();
}

InputSystem::~InputSystem() {
    // Clears the pointer only if it is still this object's, so destroying an older system leaves a
    // newer one registered.
    if (instance_ == this) instance_ = nullptr;
}

InputSystem& InputSystem::Instance() { return RunningInstance(instance_, "No InputSystem is running"); }

void InputSystem::OnFrameBegin() {
    const bool hasEngine = Engine::HasCurrent();
    const double now = hasEngine ? Engine::Current().clock().unscaledTime : 0.0;
    const float dt = hasEngine ? Engine::Current().clock().unscaledDeltaTime : 0.0f;
    // The source goes first, because the desktop controls turn the keys and sticks it reports into
    // virtual fingers in the same frame.
    source_->Collect(raw_);
    desktop_.Apply(raw_, Screen::width(), Screen::height(), dt);

    const std::bitset<kKeyCodeCount> before = keys_;
    keys_ = raw_.keys();
    // With Space held before and only A held now, keysDown_ holds A and keysUp_ holds Space.
    keysDown_ = keys_ & ~before;
    keysUp_ = before & ~keys_;
    // A sensor's reading wins over the tilt emulated from the keys.
    acceleration_ = raw_.acceleration() ? *raw_.acceleration() : desktop_.emulatedAcceleration();
    const Vector2 mouseBefore = mousePosition_;
    mousePosition_ = raw_.mousePosition();

    BuildTouches(now, dt);
    FeedPointer();
    // The mouse hovering with no finger down still moves the pointer, so buttons highlight.
    if (pointerFinger_ < 0 && mousePosition_ != mouseBefore) UIPointer::Move(mousePosition_);
    // Comes last, since BuildTouches still reads raw_'s fingers.
    raw_.EndFrame();
}

void InputSystem::BuildTouches(double now, float dt) {
    touches_.clear();
    heldNext_.clear();
    for (const RawInput::Finger& f : raw_.fingers()) {
        const auto previous = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.id == f.id; });
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        if (previous == held_.end()) {
            if (!f.down) continue;  // never reported down: nothing to end
            t.phase = TouchPhase::Began;
            const bool real = !DesktopControls::IsVirtual(f.id);
            t.tapCount = real ? TapCount(f.position, now) : 1;
            // Judged against what the player saw: the interface as the last frame drew it.
            t.onInterface = real && UISystem::HasInstance() && UISystem::Instance().OverInterface(f.position);
        } else {
            t.deltaPosition = f.position - previous->position;
            t.deltaTime = dt;
            t.tapCount = previous->tapCount;
            // Both values are fixed when the touch begins, so a finger that starts on a button and
            // slides off still counts as on the interface.
            t.onInterface = previous->onInterface;
            if (!f.down) {
                t.phase = TouchPhase::Ended;
                // Virtual fingers leave the tap record alone, so firing by key between two real
                // taps doesn't disturb their count.
                if (!DesktopControls::IsVirtual(f.id)) {
                    lastTapPosition_ = f.position;
                    lastTapTime_ = now;
                    lastTapCount_ = t.tapCount;
                }
            } else {
                t.phase = t.deltaPosition == Vector2::zero ? TouchPhase::Stationary : TouchPhase::Moved;
            }
        }
        touches_.push_back(t);
        // A lifted finger isn't carried over, so it is listed as Ended for one frame.
        if (f.down) heldNext_.push_back({f.id, f.position, t.tapCount, t.onInterface});
    }
    // Fingers that vanished without a lift (a source reset): cancelled.
    for (const Held& h : held_) {
        if (!raw_.FindFinger(h.id)) {
            Touch t;
            t.fingerId = h.id;
            t.position = h.position;
            t.deltaTime = dt;
            t.phase = TouchPhase::Canceled;
            t.tapCount = h.tapCount;
            t.onInterface = h.onInterface;
            touches_.push_back(t);
        }
    }
    // By finger id: the same order whichever source fed them, and the desktop's steering finger after fire.
    std::sort(touches_.begin(), touches_.end(), [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
    // Swapping keeps both vectors' storage for reuse.
    held_.swap(heldNext_);
}

// Measures from the last real finger's lift to this touch's start. After a first tap lifted at
// 10.0 s, a touch at 10.2 s and 30 pixels away counts 2; at 10.4 s it counts 1 again.
int InputSystem::TapCount(const Vector2& position, double now) const {
    const bool again = now - lastTapTime_ <= kTapSeconds && Vector2::Distance(position, lastTapPosition_) <= kTapPixels;
    return again ? lastTapCount_ + 1 : 1;
}

void InputSystem::FeedPointer() {
    if (pointerFinger_ >= 0) {
        const auto t = std::find_if(touches_.begin(), touches_.end(),
                                    [&](const Touch& x) { return x.fingerId == pointerFinger_; });
        if (t == touches_.end()) {
            pointerFinger_ = -1;
        } else if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
            UIPointer::Release(t->position);
            pointerFinger_ = -1;
        } else {
            UIPointer::Move(t->position);
        }
    }
    // While the pointer's finger stays down, other fingers are ignored. Once it lifts, a finger
    // beginning in that same frame can take over, but one already resting on the screen can't, as
    // only Began is accepted below.
    if (pointerFinger_ >= 0) return;
    for (const Touch& t : touches_) {
        if (t.phase == TouchPhase::Began && !DesktopControls::IsVirtual(t.fingerId)) {
            UIPointer::Press(t.position);
            pointerFinger_ = t.fingerId;
            return;
        }
    }
}

}  // namespace engine
