#include <gtest/gtest.h>

#include "engine/input/DesktopControls.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/TestWorld.h"

using testing_support::countedAllocations;
using testing_support::countingAllocations;

using namespace engine;

namespace input_tests {
namespace {

struct ModeCase {
    const char* name;
    const char* control;
};

// The input part of a frame with fingers moving, keys steering, firing and throttling, in both
// steering modes, allocates nothing once its arrays have grown.
TEST(InputAllocationTest, ASteadyInputFrameAllocatesNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "allocation is counted without the sanitizer";
#endif
    const ModeCase cases[] = {{"touch", "Touch"}, {"tilt", "Gyro"}};
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld world;
        PlayerPrefs::SetString("Control", c.control);
        InputSystem& input = world.input();
        ScriptedInput::PressKey(KeyCode::RightArrow);
        ScriptedInput::PressKey(KeyCode::Space);
        auto frame = [&](int i) {
            const float x = 700 + static_cast<float>(i);
            ScriptedInput::SetTouches({{1, {x, 300}}, {2, {100, 400 + static_cast<float>(i % 3)}}});
            if (i % 20 == 10) ScriptedInput::PressKey(KeyCode::R);
            if (i % 20 == 15) ScriptedInput::ReleaseKey(KeyCode::R);
            input.OnFrameBegin();
        };
        for (int i = 0; i < 40; ++i) frame(i);  // warm up
        countedAllocations = 0;
        countingAllocations = true;
        int touches = 0;
        for (int i = 40; i < 100; ++i) {
            frame(i);
            touches += Input::touchCount();
        }
        countingAllocations = false;
        EXPECT_EQ(countedAllocations, 0);
        EXPECT_GE(touches, 60 * 3);  // two script fingers and the fire finger, at least
    }
}

}  // namespace
}  // namespace input_tests
