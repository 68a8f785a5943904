/*
 * Pushes hand-made SDL events into the queue and checks what Input reports after each step of a
 * TestWorld whose input source is Live. The fixture starts and stops SDL around each test, and its
 * helpers fill in and push mouse, key and finger events. What is queued between two steps belongs
 * to the next frame, so a test pushes, steps and then reads. The last test plays one script
 * through SDL and again through ScriptedInput, and compares what the two runs recorded frame by
 * frame.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Screen.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace input_tests {
namespace {

// SDL's event queue with no video (headless): the live source watches it as it does in a window.
class LiveInputTest : public ::testing::Test {
protected:
    // Runs before the test body makes its TestWorld, so SDL's events are up by the time a live
    // world is built.
    LiveInputTest() { SDL_Init(SDL_INIT_EVENTS); }
    // The worlds are locals of the test bodies, so they are already gone when this runs. The flush
    // drops whatever a test left queued.
    ~LiveInputTest() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_Quit();
    }

    static TestWorld::Options Live() {
        TestWorld::Options options;
        options.input = InputSystem::Source::Live;
        return options;
    }

    // Window coordinates: origin top left.
    static void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // Motion and button events live in different members of the SDL_Event union, so each
        // branch fills only the one that its type selects.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            // The motion reports the left button as held, so it describes a drag and not a hover.
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        // SDL_PushEvent copies the event, so a local will do, and returns 1 only when it was
        // queued: 0 means filtered out, a negative value an error. A failed ASSERT leaves just
        // this helper, not the test that called it, and needs the helper to return void.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    // Only the keycode names the key; the scancode and the repeat count stay zero from the
    // initialiser.
    static void Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    // x and y are fractions of the window from 0 to 1 with y growing downward, as SDL reports
    // touches, not pixels.
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    // Copies the current frame's touches in index order, so that they can be kept and compared
    // after later steps.
    static std::vector<Touch> Touches() {
        std::vector<Touch> touches;
        for (int i = 0; i < Input::touchCount(); ++i) touches.push_back(Input::GetTouch(i));
        return touches;
    }
};

TEST_F(LiveInputTest, AMousePressDragHoldAndReleaseAreOneTouchsPhases) {
    TestWorld world(Live());
    const float h = static_cast<float>(Screen::height());
    world.Step();
    ASSERT_EQ(Input::touchCount(), 0);

    struct Frame {
        const char* what;
        Uint32 event;  // 0: nothing happens
        int x, y;      // window coordinates, origin top left
        TouchPhase phase;
        // In screen pixels with y up: from window 200, 600 to 230, 560 is 30 right and 40 up,
        // hence {30, 40} for the drag.
        Vector2 delta;
    };
    // The rows build on each other in one world. The release comes at a new place, 10 pixels on
    // each way, so the Ended touch must still carry that last movement as its delta.
    const Frame frames[] = {
        {"press", SDL_MOUSEBUTTONDOWN, 200, 600, TouchPhase::Began, {0, 0}},
        {"drag", SDL_MOUSEMOTION, 230, 560, TouchPhase::Moved, {30, 40}},
        {"hold", 0, 230, 560, TouchPhase::Stationary, {0, 0}},
        {"hold on", 0, 230, 560, TouchPhase::Stationary, {0, 0}},
        {"release elsewhere", SDL_MOUSEBUTTONUP, 240, 550, TouchPhase::Ended, {10, 10}},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.what);
        // A row with event 0 pushes nothing, yet the touch must still be there after the step, as
        // Stationary.
        if (f.event) Mouse(f.event, f.x, f.y);
        world.Step();
        ASSERT_EQ(Input::touchCount(), 1);
        const Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 0);
        EXPECT_EQ(t.phase, f.phase);
        // Window y counts from the top and touch y from the bottom, so a press at window y 600 is
        // expected at h - 600.
        EXPECT_EQ(t.position, Vector2(static_cast<float>(f.x), h - static_cast<float>(f.y)));
        EXPECT_EQ(t.deltaPosition, f.delta);
        EXPECT_EQ(Input::mousePosition(), t.position);
    }
    // An Ended touch is reported for one frame only; the next step must leave neither a touch nor
    // a held button.
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(LiveInputTest, KeysGoDownAreHeldAndGoUpFrameByFrame) {
    TestWorld world(Live());
    world.Step();
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    world.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    // No event comes in this frame: the key stays held from the earlier press, but its down edge
    // is over.
    world.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Key(SDL_KEYUP, SDLK_ESCAPE);
    world.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::anyKey());
}

// One row: the event that presses, the event that releases, and the KeyCode that both must read
// as.
struct SdlKeyCase {
    const char* name;
    SDL_Event down, up;
    KeyCode key;
};

// Builds the event without pushing it. Unlike Key it leaves key.state at zero, which is
// SDL_RELEASED even for a press, so the event type alone tells down from up.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    return e;
}

SDL_Event ButtonEvent(Uint32 type, SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

// Axis values run from -32768 to 32767; a trigger uses only the part from 0 up.
SDL_Event AxisEvent(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

TEST_F(LiveInputTest, SdlKeysButtonsAndTriggersReadAsTheirKeyCodes) {
    TestWorld world(Live());
    // The trigger row has no button event: 30000 of 32767 is about 0.92 and must read as pressed,
    // 1000 is about 0.03 and must read as released, so a trigger need not return to 0 to let go.
    const SdlKeyCase cases[] = {
        {"letter by its label", KeyEvent(SDL_KEYDOWN, SDLK_q), KeyEvent(SDL_KEYUP, SDLK_q), KeyCode::Q},
        {"digit", KeyEvent(SDL_KEYDOWN, SDLK_7), KeyEvent(SDL_KEYUP, SDLK_7), KeyCode::Alpha7},
        {"function key", KeyEvent(SDL_KEYDOWN, SDLK_F5), KeyEvent(SDL_KEYUP, SDLK_F5), KeyCode::F5},
        {"arrow", KeyEvent(SDL_KEYDOWN, SDLK_LEFT), KeyEvent(SDL_KEYUP, SDLK_LEFT), KeyCode::LeftArrow},
        {"a phone's back button", KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK), KeyEvent(SDL_KEYUP, SDLK_AC_BACK),
         KeyCode::Escape},
        {"gamepad A", ButtonEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A),
         ButtonEvent(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A), KeyCode::GamepadA},
        {"gamepad shoulder", ButtonEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_LEFTSHOULDER),
         ButtonEvent(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_LEFTSHOULDER), KeyCode::GamepadLeftShoulder},
        {"right trigger past half", AxisEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000),
         AxisEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1000), KeyCode::GamepadRightTrigger},
    };
    // Each case is copied because SDL_PushEvent takes a pointer to a non-const event. One world
    // serves all the cases, so a key left down by one would fail the anyKey check of the next.
    for (SdlKeyCase c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(SDL_PushEvent(&c.down), 1);
        world.Step();
        EXPECT_TRUE(Input::GetKeyDown(c.key));
        SDL_Event repeat = c.down;
        repeat.key.repeat = 1;  // a held key's repeats are not presses
        // Only keyboard events have a repeat field. For gamepad rows the altered copy is never
        // pushed, and the second frame just holds the button.
        if (repeat.type == SDL_KEYDOWN) {
            ASSERT_EQ(SDL_PushEvent(&repeat), 1);
        }
        world.Step();
        EXPECT_TRUE(Input::GetKey(c.key));
        EXPECT_FALSE(Input::GetKeyDown(c.key));
        ASSERT_EQ(SDL_PushEvent(&c.up), 1);
        world.Step();
        EXPECT_TRUE(Input::GetKeyUp(c.key));
        EXPECT_FALSE(Input::anyKey());
    }
}

TEST_F(LiveInputTest, APulledGamepadLetsGoOfItsButtonsAndSticks) {
    TestWorld world(Live());
    SDL_Event press = ButtonEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
    // 32767 is the top of the axis range and must read as exactly 1.0.
    SDL_Event stick = AxisEvent(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    ASSERT_EQ(SDL_PushEvent(&press), 1);
    ASSERT_EQ(SDL_PushEvent(&stick), 1);
    world.Step(5);
    EXPECT_TRUE(Input::GetKey(KeyCode::GamepadA));
    EXPECT_EQ(world.input().raw().axis(GamepadAxis::LeftX), 1.0f);
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 12345;  // no controller of ours: nothing to close, but everything lets go
    ASSERT_EQ(SDL_PushEvent(&removed), 1);
    world.Step();
    // The button shows an ordinary up edge in the frame of the removal, although no button-up
    // event was pushed.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::GamepadA));
    EXPECT_EQ(world.input().raw().axis(GamepadAxis::LeftX), 0.0f);
    // Touches that end are still reported in the frame they end, so the count reaches 0 one step
    // later.
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);  // the fire finger lifted, the steering finger too
}

TEST_F(LiveInputTest, TouchscreenFingersTakeTheLowestFreeIdFromOne) {
    TestWorld world(Live());
    // SDL's finger ids can be any numbers; the ids expected from Input are small and start at 1,
    // as 0 is the mouse.
    Finger(SDL_FINGERDOWN, 501, 0.25f, 0.5f);
    Finger(SDL_FINGERDOWN, 502, 0.75f, 0.5f);
    world.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).position,
              Vector2(0.25f * static_cast<float>(Screen::width()), 0.5f * static_cast<float>(Screen::height())));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    Finger(SDL_FINGERUP, 501, 0.25f, 0.5f);
    // The first step reports finger 501 as Ended and the second drops it, which leaves id 1 free
    // for the next finger.
    world.Step(2);
    Finger(SDL_FINGERDOWN, 503, 0.5f, 0.25f);
    world.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    // Finger 503 came last but takes the freed id 1 and index 0, ahead of 502, which keeps id 2.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position.y, 0.75f * static_cast<float>(Screen::height()));  // SDL's y is down
    // Finger 502 has sent nothing since it went down; silence means resting, not lifted.
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
}

// The same things happening through SDL and through the script give the game the same records.
TEST_F(LiveInputTest, ScriptedInputReachesTheGameExactlyAsLiveInputDoes) {
    // KeyDown and KeyUp stand for the space bar, so their steps leave x and y at 0.
    enum class Act { None, MouseDown, MouseMove, MouseUp, FingerDown, FingerMove, FingerUp, KeyDown, KeyUp };
    struct Step {
        Act act;
        float x = 0, y = 0;  // screen pixels, origin bottom left; a finger's x / w and y / h exact in binary
    };
    // Between frames, one or more happenings; a frame after each group.
    const std::vector<std::vector<Step>> script = {
        {{Act::MouseDown, 100, 500}},
        {{Act::MouseMove, 120, 480}, {Act::FingerDown, 900, 540}},
        {},
        {{Act::FingerMove, 910, 540}, {Act::KeyDown}},
        {{Act::MouseUp, 120, 480}},
        {{Act::MouseDown, 640, 360}, {Act::MouseUp, 640, 360}, {Act::KeyUp}},  // a tap between two frames
        {{Act::FingerUp, 910, 540}},
        {},
    };
    // What the game could see after one frame. The defaulted comparison covers the touches and all
    // three key flags.
    struct Record {
        std::vector<Touch> touches;
        bool spaceDown, space, spaceUp;
        bool operator==(const Record&) const = default;
    };

    // Plays the whole script in a fresh world with the given source and returns one record for
    // each group. The world is local, so the second run starts without the first one's.
    auto run = [&](InputSystem::Source source) {
        TestWorld::Options options;
        options.input = source;
        TestWorld world(options);
        const float w = static_cast<float>(Screen::width());
        const float h = static_cast<float>(Screen::height());
        const bool live = source == InputSystem::Source::Live;
        std::vector<Record> records;
        for (const auto& group : script) {
            for (const Step& s : group) {
                const int wx = static_cast<int>(s.x);
                // The script's y counts from the bottom and SDL's from the top: y 500 is pushed as
                // h - 500.
                const int wy = static_cast<int>(h - s.y);
                const Vector2 p(s.x, s.y);
                switch (s.act) {
                    case Act::MouseDown:
                        // Both arms of each conditional are void calls, so it serves as a short
                        // if: an SDL event in the live run, a ScriptedInput call in the other.
                        live ? Mouse(SDL_MOUSEBUTTONDOWN, wx, wy) : ScriptedInput::PressMouse(0, p);
                        break;
                    case Act::MouseMove:
                        live ? Mouse(SDL_MOUSEMOTION, wx, wy) : ScriptedInput::MoveMouse(p);
                        break;
                    case Act::MouseUp:
                        live ? Mouse(SDL_MOUSEBUTTONUP, wx, wy) : ScriptedInput::ReleaseMouse(0, p);
                        break;
                    case Act::FingerDown:
                    // SetTouches states the whole set of fingers rather than a change, so down and
                    // move are the same call and a lift is an empty set. SDL's id 77 is arbitrary
                    // but must stay the same from down to up.
                    case Act::FingerMove:
                        // Touchscreen fingers are numbered from 1; the mouse is 0.
                        live ? Finger(s.act == Act::FingerDown ? SDL_FINGERDOWN : SDL_FINGERMOTION, 77, s.x / w,
                                      1 - s.y / h)
                             : ScriptedInput::SetTouches({{1, p}});
                        break;
                    case Act::FingerUp:
                        live ? Finger(SDL_FINGERUP, 77, s.x / w, 1 - s.y / h) : ScriptedInput::SetTouches({});
                        break;
                    case Act::KeyDown:
                        live ? Key(SDL_KEYDOWN, SDLK_SPACE) : ScriptedInput::PressKey(KeyCode::Space);
                        break;
                    case Act::KeyUp:
                        live ? Key(SDL_KEYUP, SDLK_SPACE) : ScriptedInput::ReleaseKey(KeyCode::Space);
                        break;
                    case Act::None:
                        break;
                }
            }
            world.Step();
            records.push_back({Touches(), Input::GetKeyDown(KeyCode::Space), Input::GetKey(KeyCode::Space),
                               Input::GetKeyUp(KeyCode::Space)});
        }
        return records;
    };

    const std::vector<Record> live = run(InputSystem::Source::Live);
    const std::vector<Record> scripted = run(InputSystem::Source::Scripted);
    ASSERT_EQ(live.size(), scripted.size());
    for (std::size_t i = 0; i < live.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        // The sizes are compared on their own because a failed check of whole records prints no
        // values.
        EXPECT_EQ(live[i].touches.size(), scripted[i].touches.size());
        EXPECT_TRUE(live[i] == scripted[i]);
    }
    // And the records say what happened: the tap between frames began in frame 6 and ended in 7.
    ASSERT_EQ(live[5].touches.size(), 3u);  // the tap, the finger, Space's virtual fire finger
    // Index 0 is the mouse. Its press and release were both queued before frame 6, and the release
    // must wait a frame so that the game sees both phases.
    EXPECT_EQ(live[5].touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(live[6].touches[0].phase, TouchPhase::Ended);
    // In frame 2 index 0 is the mouse and index 1 the touchscreen finger, numbered 1 although SDL
    // called it 77.
    EXPECT_EQ(live[1].touches[1].fingerId, 1);
}

}  // namespace
}  // namespace input_tests
