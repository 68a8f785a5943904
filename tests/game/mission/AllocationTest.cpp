#include <gtest/gtest.h>

#include "tests/game/mission/MissionLevel.h"
#include "tests/support/CountingAllocator.h"

namespace mission_tests {
namespace {

using testing_support::countedAllocations;
using testing_support::countingAllocations;

// The hub's per-frame work (the kind's rule with its countdown and count texts, and the fall step)
// is counted alone: the world steps between the counted calls with counting off.
TEST(MissionAllocation, ThePerFrameRulesAllocateNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "allocations are counted in the build without sanitizers";
#endif
    struct Case {
        const char* kind;
        int targetKills;
        const char* counter;  // the text the rule keeps up to date, if any
        const char* shownLast;
    };
    const Case cases[] = {
        {"MissionFive", 25, "Timer", "159"},
        {"ModernNight", 25, "Timer", "279"},
        {"ModernCity", 10, nullptr, nullptr},
        {"Invasion", 0, nullptr, nullptr},
        {"TrainingOne", 0, "Rings", "RINGS TO COLLECT : 1"},
        {"TrainingThree", 0, "Targets", "TARGETS TO DESTROY : 1"},
        {"FreeRoam", 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        MissionLevel level({.kind = c.kind, .level = 5, .rings = 40, .targets = 40});
        ASSERT_TRUE(level.Load()) << level.lastError();
        game::MissionInfo& hub = level.hub();
        hub.FuelEnd = true;  // the fall step pushes every frame
        level.world().Step(4);
        int counted = 0;
        for (int frame = 0; frame < 80; ++frame) {
            hub.KillCount = frame / 10;  // below every goal
            hub.BunkerDestoryCount = frame / 40;
            hub.CollectedRings = frame / 2;
            hub.DestroyedTargets = frame / 2;
            level.world().Step();  // a quarter second: the countdown changes every fourth frame
            countedAllocations = 0;
            countingAllocations = true;
            hub.Update();
            countingAllocations = false;
            counted += countedAllocations;
        }
        EXPECT_EQ(counted, 0);
        EXPECT_EQ(hub.TargetKills, c.targetKills);
        if (c.counter) {
            EXPECT_EQ(level.Object(c.counter).GetComponent<engine::Text>()->Content, c.shownLast);
        }
    }
}

}  // namespace
}  // namespace mission_tests
