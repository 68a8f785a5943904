/*
 * Checks that keys and gamepad controls reach the game as the touches and phone tilt it already
 * understands. Each test sets scripted input, steps the world, and then reads the touches, the
 * acceleration or the drag seen by two screen areas. The Control preference chooses between
 * steering by a virtual finger and by tilt. Drag areas are read after each step where the course
 * of a drag matters, since a finger that lands, moves or lifts shows for a single frame in that
 * phase.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/input/DesktopControls.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "tests/engine/input/DragArea.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace input_tests {
namespace {

class DesktopControlsTest : public ::testing::Test {
protected:
    // The sizes come before the areas because members are built in the order they are declared and
    // the areas' rectangles are worked out from them.
    int w = Screen::width();
    int h = Screen::height();
    // The game's areas: the left half steers (but its top 100 px), its bottom 50 px set the throttle.
    DragArea steering{Rect(0, 0, static_cast<float>(w / 2), static_cast<float>(h - 100))};
    // This strip also lies inside the steering rectangle, so a throttle finger could steer by
    // mistake; the throttle test checks that it doesn't.
    DragArea throttle{Rect(0, 0, static_cast<float>(w / 2), 50)};

    // Looks through the current touches by id, as the index of a finger can change when others
    // come and go. An empty result means that the finger is not on the screen in this frame.
    std::optional<Touch> Finger(int id) {
        for (int i = 0; i < Input::touchCount(); ++i) {
            if (Input::GetTouch(i).fingerId == id) return Input::GetTouch(i);
        }
        return std::nullopt;
    }

    // Lists each finger's id, phase number and position for a failure message; the streamed text
    // is built only when the check fails.
    std::string Dump() {
        std::ostringstream o;
        for (int i = 0; i < Input::touchCount(); ++i) {
            const Touch t = Input::GetTouch(i);
            o << t.fingerId << " " << static_cast<int>(t.phase) << " " << t.position << "; ";
        }
        return o.str();
    }
    testing_support::TestWorld world;
};

struct SteerCase {
    const char* name;
    KeyCode key;
    Vector2 drag;  // the game's drag, y down
};

TEST_F(DesktopControlsTest, InTouchModeKeysDragAVirtualFingerOnTheLeftHalf) {
    PlayerPrefs::SetString("Control", "Touch");
    const SteerCase cases[] = {
        {"right", KeyCode::RightArrow, {1, 0}},
        {"D", KeyCode::D, {1, 0}},
        {"left", KeyCode::LeftArrow, {-1, 0}},
        {"up pushes the nose down: drags up", KeyCode::UpArrow, {0, -1}},
        {"S", KeyCode::S, {0, 1}},
    };
    for (const SteerCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedInput::PressKey(c.key);
        world.Step();
        const auto began = Finger(DesktopControls::kSteerFinger);
        ASSERT_TRUE(began);
        EXPECT_EQ(began->phase, TouchPhase::Began);
        EXPECT_LT(began->position.x, static_cast<float>(w / 2));
        EXPECT_GT(began->position.y, 50.0f);  // clear of the throttle strip
        steering.Drag();
        Vector2 drag;
        for (int i = 0; i < 120; ++i) {
            world.Step();
            const auto held = Finger(DesktopControls::kSteerFinger);
            ASSERT_TRUE(held);
            ASSERT_EQ(held->phase, TouchPhase::Moved);
            drag = steering.Drag();
            // The dot product measures the drag along the wanted direction, so a drag the wrong
            // way comes out negative and a sideways one adds nothing. It must reach 0.4 of a full
            // drag in each of the 120 frames, and the full value by the last.
            EXPECT_GE(Vector2::Dot(drag, c.drag), 0.4f);  // steering all along, not fading
        }
        EXPECT_NEAR(drag.x, c.drag.x, 1e-3f);
        EXPECT_NEAR(drag.y, c.drag.y, 1e-3f);

        ScriptedInput::ReleaseKey(c.key);
        world.Step();
        EXPECT_EQ(Finger(DesktopControls::kSteerFinger)->phase, TouchPhase::Ended);
        steering.Drag();
        // The lifted finger is reported as Ended for one frame and is gone in the next, where the
        // drag must be back to zero.
        world.Step();
        EXPECT_FALSE(Finger(DesktopControls::kSteerFinger));
        EXPECT_EQ(steering.Drag(), Vector2::zero);
    }
}

TEST_F(DesktopControlsTest, AHeldTurnKeepsSteeringPastTheEdgeOfTheArea) {
    ScriptedInput::PressKey(KeyCode::RightArrow);
    int steered = 0;
    const int frames = 60 * 30;  // long enough to reach the edge of the left half more than once
    for (int i = 0; i < frames; ++i) {
        world.Step();
        const Vector2 drag = steering.Drag();
        if (drag.x > 0.5f) ++steered;
        // Lifting at the edge and landing further back must not look like a drag to the left.
        EXPECT_GE(drag.x, 0.0f);
        for (int t = 0; t < Input::touchCount(); ++t)
            EXPECT_LE(Input::GetTouch(t).position.x, static_cast<float>(w / 2));
    }
    // Of 1800 frames more than 1710 must steer, which leaves fewer than 90 for all the lifts and
    // new touches together.
    EXPECT_GT(steered, frames * 95 / 100);  // a lift and a new touch now and then
}

struct TiltCase {
    const char* name;
    KeyCode key;
    // A sign of 1 or -1 marks the axis the key must move and which way; 0 marks the one that must
    // stay level.
    float rollInput, pitchInput;  // signs of the game's tilt rule: a.x and (a.z + 0.3) * -0.5
};

TEST_F(DesktopControlsTest, InTiltModeKeysTurnAndTipAPhoneInTheHand) {
    PlayerPrefs::SetString("Control", "Gyro");
    world.Step();
    EXPECT_NEAR(Input::acceleration().x, 0, 1e-5f);
    EXPECT_NEAR(Input::acceleration().z + 0.3f, 0, 1e-5f);  // level flight as the game defines it
    const TiltCase cases[] = {
        {"right", KeyCode::RightArrow, 1, 0},
        {"left", KeyCode::A, -1, 0},
        {"up: nose down", KeyCode::UpArrow, 0, 1},
        {"down: nose up", KeyCode::DownArrow, 0, -1},
    };
    for (const TiltCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedInput::PressKey(c.key);
        // The tilt gets half a second to build up, and the same again after the release to return
        // to level before the next case.
        world.StepSeconds(0.5);
        const Vector3 a = Input::acceleration();
        EXPECT_NEAR(a.magnitude(), 1, 1e-4f);  // a phone at rest feels one g
        EXPECT_FALSE(Finger(DesktopControls::kSteerFinger));
        const float roll = a.x;
        const float pitch = (a.z + 0.3f) * -0.5f;
        if (c.rollInput != 0) {
            EXPECT_GT(roll * c.rollInput, 0.6f);
            // Looser than the roll check below: a unit vector with x past 0.6 has at most 0.8 left
            // for y and z, so z may drift a little from -0.3.
            EXPECT_NEAR(pitch, 0, 0.05f);
        } else {
            EXPECT_NEAR(roll, 0, 1e-5f);
            // For nose down, a pitch above 0.1 needs z below -0.5, since (-0.5 + 0.3) * -0.5 is
            // 0.1; for nose up, z must rise above -0.1.
            EXPECT_GT(pitch * c.pitchInput, 0.1f);
        }
        ScriptedInput::ReleaseKey(c.key);
        world.StepSeconds(0.5);
        EXPECT_NEAR(Vector3::Distance(Input::acceleration(), DesktopControls::kLevelAcceleration), 0, 1e-5f);
    }
    // A real sensor's report is what the game reads, whatever the keys do.
    ScriptedInput::SetAcceleration(Vector3(0.1f, -0.7f, -0.7f));
    ScriptedInput::PressKey(KeyCode::RightArrow);
    world.Step();
    EXPECT_EQ(Input::acceleration(), Vector3(0.1f, -0.7f, -0.7f));
}

TEST_F(DesktopControlsTest, TheLeftStickSteersInProportion) {
    ScriptedInput::SetAxis(GamepadAxis::LeftX, 0.1f);  // inside the dead zone
    world.StepSeconds(0.5);
    EXPECT_FALSE(Finger(DesktopControls::kSteerFinger));
    ScriptedInput::SetAxis(GamepadAxis::LeftX, 0.6f);
    Vector2 drag;
    // The drag builds up over several frames, so just the value after one second is compared.
    for (int i = 0; i < 60; ++i) {
        world.Step();
        drag = steering.Drag();
    }
    EXPECT_NEAR(drag.x, 0.5f, 1e-3f);  // (0.6 - 0.2) / 0.8 of a full drag
}

struct FireCase {
    const char* name;
    KeyCode key;
};

TEST_F(DesktopControlsTest, FireHoldsAFingerOnTheRightHalf) {
    const FireCase cases[] = {
        {"space", KeyCode::Space}, {"gamepad A", KeyCode::GamepadA}, {"right trigger", KeyCode::GamepadRightTrigger}};
    for (const FireCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedInput::PressKey(c.key);
        world.Step();
        auto fire = Finger(DesktopControls::kFireFinger);
        ASSERT_TRUE(fire);
        EXPECT_EQ(fire->phase, TouchPhase::Began);
        // On the right half the finger lies outside the steering area, so firing cannot turn the
        // plane.
        EXPECT_GE(fire->position.x, static_cast<float>(w / 2));
        world.Step(10);
        fire = Finger(DesktopControls::kFireFinger);
        ASSERT_TRUE(fire);
        // Unlike the steering finger it must not move at all, or its phase would be Moved and
        // firing would stop.
        EXPECT_EQ(fire->phase, TouchPhase::Stationary);  // the game fires on began or stationary
        EXPECT_EQ(steering.Drag(), Vector2::zero);
        ScriptedInput::ReleaseKey(c.key);
        world.Step();
        EXPECT_EQ(Finger(DesktopControls::kFireFinger)->phase, TouchPhase::Ended);
        world.Step();
        EXPECT_FALSE(Finger(DesktopControls::kFireFinger));
    }
}

TEST_F(DesktopControlsTest, ThrottleKeysTapAlongTheStripWithoutSteering) {
    ScriptedInput::PressKey(KeyCode::R);
    for (int i = 0; i < 45; ++i) {  // 0.75 s of the 1.5 s the whole strip takes
        world.Step();
        throttle.Drag();
        EXPECT_EQ(steering.Drag(), Vector2::zero);
    }
    ScriptedInput::ReleaseKey(KeyCode::R);
    // Gives the finger time to lift and disappear, so that no touch is left to count below.
    world.Step(3);
    throttle.Drag();
    // Half the strip from its starting value of zero. One frame covers 1/90 of the strip, so the
    // tolerance allows for less than three frames.
    EXPECT_NEAR(throttle.slide().x, 0.5f, 0.03f);
    EXPECT_EQ(Input::touchCount(), 0);

    // Down again from there; the strip keeps the last value once the finger lifts.
    ScriptedInput::PressKey(KeyCode::PageDown);
    for (int i = 0; i < 15; ++i) {
        world.Step();
        throttle.Drag();
    }
    ScriptedInput::ReleaseKey(KeyCode::PageDown);
    world.Step(3);
    // 15 frames are 0.25 s, a sixth of the strip, so the value falls from 1/2 to 1/3.
    EXPECT_NEAR(throttle.slide().x, 1.0f / 3.0f, 0.03f);
}

TEST_F(DesktopControlsTest, SettingTheThrottleWhileTurningPausesTheTurnWithoutAJolt) {
    PlayerPrefs::SetString("Control", "Touch");
    ScriptedInput::PressKey(KeyCode::LeftArrow);
    for (int i = 0; i < 30; ++i) {
        world.Step();
        steering.Drag();
    }
    // The left key stays down from here to the end, so the turn must resume by itself once the
    // throttle key is released.
    ScriptedInput::PressKey(KeyCode::R);
    for (int i = 0; i < 30; ++i) {
        world.Step();
        EXPECT_LE(steering.Drag().x, 0.0f) << Dump();  // never a kick to the right
    }
    ScriptedInput::ReleaseKey(KeyCode::R);
    Vector2 drag;
    for (int i = 0; i < 30; ++i) {
        world.Step();
        drag = steering.Drag();
        EXPECT_LE(drag.x, 0.0f);
    }
    EXPECT_NEAR(drag.x, -1, 1e-3f);  // turning again
}

// A press shows as down for its first frame only, as held for as long as it lasts, and as up in
// the frame after the release, just as for a real Escape key.
TEST_F(DesktopControlsTest, TheGamepadsStartButtonIsEscapeAsAPhonesBackButtonIs) {
    ScriptedInput::PressKey(KeyCode::GamepadStart);
    world.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    world.Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    ScriptedInput::ReleaseKey(KeyCode::GamepadStart);
    world.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
}

}  // namespace
}  // namespace input_tests
