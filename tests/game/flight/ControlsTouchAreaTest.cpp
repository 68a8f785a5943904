// Touch areas read the engine's touches, fed by the scripted input source frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/ScriptedInput.h"
#include "engine/math/Rect.h"
#include "game/flight/TouchScreenVal.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Rect;
using engine::ScriptedInput;
using engine::Vector2;
using game::TouchScreenVal;
using testing_support::TestWorld;

// Feeds scripted fingers to TouchScreenVal and checks its presses, its drag offsets and the
// position it leaves in slideVal. Fingers are placed with SetTouches, a world step makes them that
// frame's touches, and only then is an area asked about them. An area keeps its anchor and last
// position between calls, while the touches belong to the whole world, so cases that build fresh
// areas end with Lift to keep a finger from carrying over. At merely labels failures with the
// point.
std::string At(Vector2 p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

class ControlsTouchAreaTest : public testing::Test {
protected:
    TestWorld world;

    // The finger id is always 1, so a second call without Lift moves the same finger, while a call
    // after Lift begins a new touch.
    void Touch(Vector2 p) {
        ScriptedInput::SetTouches({{1, p}});
        world.Step(1);
    }
    void Lift() {
        ScriptedInput::SetTouches({});
        world.Step(2);  // the lift's frame, then none
    }
};

TEST_F(ControlsTouchAreaTest, EveryEdgeOfAnAreaCountsAsInside) {
    // Spans x 100 to 300 and y 50 to 150; the points cover the corners, the middle of each side,
    // the centre and half a pixel beyond each side.
    const Rect area(100, 50, 200, 100);
    struct Case {
        Vector2 point;
        bool inside;
    };
    const Case cases[] = {
        {{100, 50}, true},      {{300, 150}, true},    {{100, 150}, true},     {{300, 50}, true},
        {{200, 100}, true},     {{100, 100}, true},    {{300, 100}, true},     {{200, 50}, true},
        {{200, 150}, true},     {{99.5f, 100}, false}, {{300.5f, 100}, false}, {{200, 49.5f}, false},
        {{200, 150.5f}, false}, {{0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(At(c.point));
        // Both methods write slideVal, so each gets its own area; with a shared one, the first
        // call could hide a missing write in the second.
        TouchScreenVal press(area);
        TouchScreenVal drag(area);
        Touch(c.point);
        EXPECT_EQ(press.OnTouchPress(), c.inside);
        drag.OnDragDirection(true);
        // Inside, both read the position into slideVal; outside, it keeps the area's corner.
        const Vector2 slide = c.inside ? Vector2((c.point.x - 100) / 300, (c.point.y - 50) / 150) : Vector2(100, 50);
        // For the centre (200, 100) this is 100 / 300 and 50 / 150, a third on both axes; the far
        // corner (300, 150) gives two thirds, not one.
        EXPECT_EQ(press.slideVal, slide);
        EXPECT_EQ(drag.slideVal, slide);
        Lift();
    }
}

TEST_F(ControlsTouchAreaTest, APressIsATouchHeldInsideMovingOrNot) {
    TouchScreenVal area(Rect(0, 0, 640, 720));
    struct Frame {
        const char* name;
        std::vector<ScriptedInput::Finger> fingers;
        bool pressed;
    };
    // The rows are successive frames of one area, not independent cases, so their order matters.
    const Frame frames[] = {
        {"began", {{1, {100, 100}}}, true},
        {"resting", {{1, {100, 100}}}, true},
        {"moving", {{1, {120, 100}}}, true},
        {"moving on", {{1, {160, 140}}}, true},
        {"resting again", {{1, {160, 140}}}, true},
        {"lifted", {}, false},
        {"down again", {{1, {100, 100}}}, true},
        {"outside", {{1, {700, 100}}}, false},
        {"lifted outside", {}, false},
        {"a second finger beside one outside", {{1, {700, 100}}, {2, {10, 10}}}, true},
        {"gone", {}, false},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        ScriptedInput::SetTouches(f.fingers);
        world.Step(1);
        // Only the current positions count: finger 1 stops pressing once it slides past the right
        // edge at 640 although it is still down, and finger 2 at (10, 10) is enough while finger 1
        // stays outside.
        EXPECT_EQ(area.OnTouchPress(), f.pressed);
    }
}

TEST_F(ControlsTouchAreaTest, SmoothingHalvesAHeldDragEachFrame) {
    struct Case {
        bool smooth;
        std::vector<Vector2> drags;  // a move of (8, -8) px, then a finger at rest
    };
    // Drag coordinates grow downward: moving up the screen is a negative y.
    const Case cases[] = {
        {true, {{8, -8}, {4, -4}, {2, -2}, {1, -1}, {0.5f, -0.5f}}},
        {false, {{8, -8}, {8, -8}, {8, -8}, {8, -8}, {8, -8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.smooth ? "smooth" : "raw");
        TouchScreenVal area(Rect(0, 0, 640, 620));
        Touch({100, 300});
        EXPECT_EQ(area.OnDragDirection(c.smooth), Vector2::zero);  // a new touch only sets the anchor
        // Touches are given with y growing upward, but the anchor is stored measured from the top
        // of the 720 px screen, so 300 becomes 420.
        EXPECT_EQ(area.controllerPositionTemp, Vector2(100, 720 - 300));
        Touch({108, 308});
        for (const Vector2& expected : c.drags) {
            // The finger has gone from (100, 420) to (108, 412) in stored coordinates, hence (8,
            // -8). The smooth values are those of an anchor closing half the gap on each call, x
            // 100, 104, 106, 107, 107.5; the raw ones are those of an anchor that stays at 100.
            EXPECT_EQ(area.OnDragDirection(c.smooth), expected);
            EXPECT_EQ(area.controllerPositionNext, Vector2(108, 720 - 308));
            // The drag is read once per frame; since smoothing halves it on each read, a second
            // read in a frame would run ahead of the table.
            world.Step(1);
        }
        Lift();
    }
}

TEST_F(ControlsTouchAreaTest, TheLastPositionFractionIsOfTheFarEdge) {
    struct Case {
        Rect area;
        Vector2 point;
        Vector2 slide;
    };
    // The offset from the corner is divided by position plus size: the third area gives (200 -
    // 100) / (100 + 100) = 0.5, so only an area starting at zero can reach 1.
    const Case cases[] = {
        {Rect(0, 0, 640, 50), {640, 25}, {1, 0.5f}},  // the throttle strip's right end
        {Rect(0, 0, 640, 50), {160, 0}, {0.25f, 0}},
        {Rect(100, 50, 100, 50), {200, 100}, {0.5f, 0.5f}},  // not 1: divided by the far edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(At(c.point));
        TouchScreenVal area(c.area);
        // Until a first touch, slideVal holds the corner in pixels, here (100, 50) for the third
        // area, and must not be read as a fraction.
        EXPECT_EQ(area.slideVal, Vector2(c.area.x, c.area.y));
        Touch(c.point);
        area.OnDragDirection(true);
        EXPECT_EQ(area.slideVal, c.slide);
        Lift();
        area.OnDragDirection(true);
        EXPECT_EQ(area.slideVal, c.slide);  // kept once the finger is gone
    }
}

}  // namespace
