/*
 * Plays each mission kind against its goal and time limit and checks what the hub shows, sends,
 * stores, schedules and loads. The tests write counters straight into the hub in place of real
 * kills, rings or bunkers, then step one frame so that its rules see them. A decided mission does
 * not change scene at once: it schedules a named step, and that step sets MissionPanel and loads
 * the menu or the debrief. Frames are a quarter second long, so a limit can be tested in the exact
 * frame it passes and in the one before.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "game/mission/PrefKeys.h"
#include "tests/game/mission/MissionLevel.h"

namespace mission_tests {
namespace {

namespace PrefKeys = game::PrefKeys;
using engine::PlayerPrefs;
using Names = std::vector<std::string>;

constexpr const char* kComplete = "Mission Complete Return to base";
constexpr const char* kNotComplete = "Mission Not Complete Return to base";
// Names of the hub's delayed steps. The table test asks about all of them, so a wrong step
// scheduled beside the right one is also caught.
const char* const kSteps[] = {"InvasionComplete", "ModernDayComplete", "ModernDayCityComplete", "ModernNightComplete",
                              "ModernNightFailed"};

TEST(MissionRules, EachKindDecidesOnItsGoalAndClock) {
    struct Case {
        const char* kind;
        // Goes into the event name, as in Level-2 complete; with 0, ModernCity sends
        // Level-ModernDayCity complete instead.
        int level;
        int kills;
        int bunkers;
        double at;      // seconds since the level loaded when the counts arrive
        bool hideLine;  // the scene hid the notification line before the result (Invasion never shows it)
        // Progress stored before the level. A win raises it by one when it stands at that
        // mission's own number: ModernDay turns 7 into 8 but leaves 8 alone, so replaying a
        // mission does not advance it twice. MissionNine leaves 12 as it is.
        int missionBefore;
        const char* text;
        Names events;  // sent to both the custom and the logged service
        int missionAfter;
        // The goal the hub is expected to hold after the frame; 0 for Invasion, which does not
        // count kills.
        int targetKills;
        const char* step;  // nullptr: the level goes on
        float stepDelay;
        // The scene active after the delay: Menu after a win, Debrief after a loss, and Level when
        // nothing was decided.
        const char* loads;
        const char* logLine = nullptr;
    };
    // Timed kinds come in pairs around their limit. MissionSeven with 10 kills wins at 119.75 s
    // and loses at 120 s, and ModernNight with 26 loses at 300 s although its goal is 25, so the
    // clock is stronger than the count. The kill goals of the untimed kinds are tried one short
    // and exactly met. Rows with a hidden line expect an event, even for a loss, whose event still
    // says complete.
    const Case cases[] = {
        {"ModernCity", 2, 9, 0, 30, false, 5, "KILL 10 ENEMIES", {}, 5, 10, nullptr, 0, "Level"},
        {"ModernCity", 2, 10, 0, 30, false, 5, kComplete, {}, 6, 10, "ModernDayCityComplete", 2, "Menu"},
        {"ModernCity",
         2,
         10,
         0,
         30,
         true,
         9,
         kComplete,
         {"Level-2 complete"},
         9,
         10,
         "ModernDayCityComplete",
         2,
         "Menu"},
        {"ModernCity",
         0,
         12,
         0,
         30,
         true,
         5,
         kComplete,
         {"Level-ModernDayCity complete"},
         6,
         10,
         "ModernDayCityComplete",
         2,
         "Menu"},
        {"ModernDay", 4, 19, 0, 30, false, 7, "KILL 20 ENEMIES", {}, 7, 20, nullptr, 0, "Level"},
        {"ModernDay", 4, 20, 0, 30, false, 7, kComplete, {}, 8, 20, "ModernDayComplete", 2, "Menu"},
        {"ModernDay", 4, 20, 0, 30, false, 8, kComplete, {}, 8, 20, "ModernDayComplete", 2, "Menu"},
        {"MissionEight", 6, 29, 0, 30, false, 9, "KILL 30 ENEMIES", {}, 9, 30, nullptr, 0, "Level"},
        {"MissionEight",
         6,
         30,
         0,
         30,
         true,
         9,
         kComplete,
         {"Level-6 complete"},
         10,
         30,
         "ModernDayComplete",
         2,
         "Menu"},
        {"MissionSeven",
         3,
         10,
         0,
         119.75,
         false,
         6,
         kComplete,
         {},
         7,
         10,
         "ModernNightComplete",
         2,
         "Menu",
         "Mission Playerpref 7"},
        {"MissionSeven", 3, 9, 0, 120, false, 6, kNotComplete, {}, 6, 10, "ModernNightFailed", 2, "Debrief"},
        // The goal reached in the very frame the limit passes: too late.
        {"MissionSeven", 3, 10, 0, 120, false, 6, kNotComplete, {}, 6, 10, "ModernNightFailed", 2, "Debrief"},
        {"ModernNight", 7, 26, 0, 300, false, 10, kNotComplete, {}, 10, 25, "ModernNightFailed", 2, "Debrief"},
        {"MissionSeven",
         3,
         9,
         0,
         120,
         true,
         6,
         kNotComplete,
         {"Level-3 complete"},
         6,
         10,
         "ModernNightFailed",
         2,
         "Debrief"},
        {"MissionFive", 5, 25, 0, 179.75, false, 8, kComplete, {}, 9, 25, "ModernNightComplete", 2, "Menu"},
        {"MissionSix",
         8,
         20,
         0,
         60,
         true,
         11,
         kComplete,
         {"Level-8 complete"},
         12,
         20,
         "ModernNightComplete",
         2,
         "Menu"},
        {"ModernNight", 7, 25, 0, 299.75, false, 10, kComplete, {}, 11, 25, "ModernNightComplete", 2, "Menu"},
        {"ModernNight", 7, 24, 0, 300, false, 10, kNotComplete, {}, 10, 25, "ModernNightFailed", 2, "Debrief"},
        {"MissionNine", 9, 20, 0, 60, false, 12, kComplete, {}, 12, 20, "ModernNightComplete", 2, "Menu"},
        {"MissionNine", 9, 19, 0, 120, false, 12, kNotComplete, {}, 12, 20, "ModernNightFailed", 2, "Debrief"},
        // Invasion counts bunkers, exactly five; the step waits for the scene's tween (3 s here)
        {"Invasion",
         1,
         0,
         5,
         30,
         false,
         4,
         kComplete,
         {"Level-1 complete"},
         5,
         0,
         "InvasionComplete",
         3,
         "Menu",
         "Bunkers Destroyed"},
        {"Invasion", 1, 30, 4, 30, false, 4, "", {}, 4, 0, nullptr, 0, "Level"},
        {"Invasion", 1, 0, 6, 30, false, 4, "", {}, 4, 0, nullptr, 0, "Level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + ", " + std::to_string(c.kills) + " kills, " + std::to_string(c.bunkers) +
                     " bunkers at " + std::to_string(c.at) + " s, line " + (c.hideLine ? "hidden" : "as it was"));
        // A new level for each row. The MissionPanel check further down expects 0 although an
        // earlier row ended with 1, so preferences must start afresh with it; that is why Mission
        // is stored after this line and not before the loop.
        MissionLevel level({.kind = c.kind, .level = c.level});
        PlayerPrefs::SetInt(PrefKeys::Mission, c.missionBefore);
        ASSERT_TRUE(level.Load()) << level.lastError();
        // Stops one frame early, so the counts set below are first seen in the frame whose clock
        // reads exactly c.at.
        level.StepTo(c.at - 0.25);
        game::MissionInfo& hub = level.hub();
        // Proves that the names compared below come from the deciding frame alone.
        ASSERT_TRUE(level.world().analytics().events().empty());
        // The hub sends its event when the result finds this line inactive. The scene file starts
        // it hidden, but apart from Invasion the hub has shown it by now, so a row that wants the
        // event must hide it again.
        if (c.hideLine) level.notification().gameObject()->SetActive(false);
        hub.KillCount = c.kills;
        hub.BunkerDestoryCount = c.bunkers;
        level.world().Step();

        EXPECT_EQ(level.notification().Content, c.text);
        EXPECT_EQ(level.world().analytics().Names("custom"), c.events);
        EXPECT_EQ(level.world().analytics().Names("logged"), c.events);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Mission), c.missionAfter);
        EXPECT_EQ(hub.TargetKills, c.targetKills);
        if (c.logLine) {
            EXPECT_TRUE(level.world().log().Contains(c.logLine));
        }
        for (const char* step : kSteps) {
            // Tests c.step for null before making a string of it, and compares text because equal
            // literals need not share an address. With a null step, none of the names may be
            // pending.
            const bool expected = c.step && std::string(step) == c.step;
            EXPECT_EQ(hub.IsInvoking(step), expected) << step;
        }
        if (c.step) {
            EXPECT_TRUE(level.notification().gameObject()->activeSelf());
            EXPECT_EQ(level.notificationTween().Delay, 0.0f);
            // The scene gives the tween 3 s. Invasion keeps that and waits as long, while the
            // other kinds set it to 2 s to match their own delay.
            EXPECT_EQ(level.notificationTween().Duration, c.step == std::string("InvasionComplete") ? 3.0f : 2.0f);
            // One frame before the step is due. A mission decided at 30 s with a delay of 2 is
            // still in its level at 31.75 s with MissionPanel at 0, and the next frame, at 32 s,
            // runs the step.
            level.StepTo(c.at + c.stepDelay - 0.25);
            EXPECT_EQ(MissionLevel::ActiveScene(), "Level");
            EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::MissionPanel), 0);
            EXPECT_EQ(level.world().analytics().Names("custom"), c.events) << "the event goes out once";
            level.world().Step();
        } else {
            // As long as the longest delay in the table, so a step scheduled by mistake would have
            // run and changed the scene.
            level.StepTo(c.at + 3);
        }
        EXPECT_EQ(MissionLevel::ActiveScene(), c.loads);
        // Both outcomes ask the menu for its mission panel; a win and a loss differ in the scene
        // loaded and in Mission.
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::MissionPanel), c.step ? 1 : 0);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Mission), c.missionAfter);
    }
}

// While a fired rule's condition holds it fires again each frame; a kill during a time-up's two
// seconds ends the repetition but the failure already scheduled still runs.
TEST(MissionRules, AKillDuringTheTimeUpDoesNotCancelTheFailure) {
    MissionLevel level({.kind = "MissionSeven", .level = 3});
    PlayerPrefs::SetInt(PrefKeys::Mission, 6);
    ASSERT_TRUE(level.Load()) << level.lastError();
    // One second past the 120 s limit, halfway through the delay before the failure runs at 122 s.
    level.StepTo(121);
    game::MissionInfo& hub = level.hub();
    EXPECT_EQ(level.notification().Content, kNotComplete);
    hub.KillCount = 10;
    // Emptied as a probe: a rule that still fired would write its text again in the next frame.
    level.notification().Content = "";
    level.world().Step();
    EXPECT_EQ(level.notification().Content, "") << "10 kills after the limit: no rule applies";
    level.StepTo(122);
    EXPECT_EQ(MissionLevel::ActiveScene(), "Debrief");
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Mission), 6);
}

TEST(MissionRules, TheCountdownTruncatesTowardZeroAndRunsPastTheLimit) {
    MissionLevel level({.kind = "MissionFive", .level = 5});
    ASSERT_TRUE(level.Load()) << level.lastError();
    struct Shown {
        double at;
        const char* text;
    };
    const Shown shown[] = {{0.5, "179"},  {1, "179"}, {1.25, "178"}, {178.5, "1"},
                           {179.25, "0"}, {180, "0"}, {180.75, "0"}, {181.5, "-1"}};
    for (const Shown& s : shown) {
        level.StepTo(s.at);
        EXPECT_EQ(level.timer().Content, s.text) << "at " << s.at << " s";
    }
}

TEST(MissionRules, LevelsWithoutARuleNeverEnd) {
    struct Case {
        const char* kind;
        bool fuel;
    };
    const Case cases[] = {{"Multiplayer", false}, {"MissionTen", false}, {"FreeRoam", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        MissionLevel level({.kind = c.kind, .level = 0});
        ASSERT_TRUE(level.Load()) << level.lastError();
        level.world().Step();
        game::MissionInfo& hub = level.hub();
        // Enough for any kill goal in the table above, and exactly the five bunkers Invasion asks
        // for, so a rule applied to these kinds by mistake would fire.
        hub.KillCount = 100;
        hub.BunkerDestoryCount = 5;
        // Between the first fuel tick at 1.25 s and the second at 2.25 s, so a running clock reads
        // 99 and an unused tank stays at 100.
        level.StepTo(1.5);
        EXPECT_EQ(hub.planeFuel, c.fuel ? 99.0f : 100.0f);
        EXPECT_EQ(hub.IsInvoking("FuelTimer"), c.fuel);
        // Well past the longest limit, 300 s, and past the end of the fuel. FreeRoam runs dry on
        // the way and still stays in its level.
        level.StepTo(400);
        EXPECT_EQ(MissionLevel::ActiveScene(), "Level");
        EXPECT_FALSE(level.notification().gameObject()->activeSelf());
        EXPECT_EQ(level.notification().Content, "");
        EXPECT_EQ(level.timer().Content, "--");
        EXPECT_EQ(hub.TargetKills, 0);
        EXPECT_TRUE(level.world().analytics().events().empty());
        EXPECT_EQ(hub.FuelEnd, c.fuel);
        if (!c.fuel) {
            // Without a name the question covers any scheduled call, the fuel clock included.
            EXPECT_FALSE(hub.IsInvoking()) << "nothing scheduled at all";
        }
    }
}

TEST(MissionRules, TrainingKindsRefreshWhatIsLeftToDo) {
    struct Case {
        const char* kind;
        int done;  // rings collected or targets destroyed
        const char* rings;
        const char* targets;
    };
    const Case cases[] = {
        {"TrainingOne", 0, "RINGS TO COLLECT : 12", ""},
        {"TrainingTwo", 5, "RINGS TO COLLECT : 7", ""},
        {"TrainingThree", 0, "", "TARGETS TO DESTROY : 12"},
        {"TrainingFour", 12, "", "TARGETS TO DESTROY : 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Both totals are 12 and both counters get the same value, so the kind alone decides which
        // text is written; the other must stay empty. With 5 done, TrainingTwo shows 12 - 5 = 7.
        MissionLevel level({.kind = c.kind, .level = 0, .rings = 12, .targets = 12});
        ASSERT_TRUE(level.Load()) << level.lastError();
        level.hub().CollectedRings = c.done;
        level.hub().DestroyedTargets = c.done;
        level.world().Step();
        EXPECT_EQ(level.Object("Rings").GetComponent<engine::Text>()->Content, c.rings);
        EXPECT_EQ(level.Object("Targets").GetComponent<engine::Text>()->Content, c.targets);
    }
}

TEST(MissionRules, TheWayBackToTheMenuWritesNoKeyAndPointersShowOnRequest) {
    MissionLevel level;
    ASSERT_TRUE(level.Load()) << level.lastError();
    level.world().Step();
    level.hub().gameObject()->SendMessage("EnableButtonPointers");
    level.world().Step();
    // Object finds active objects, so a pointer that was still hidden would already stop the test
    // in the lookup.
    EXPECT_TRUE(level.Object("SharePointer").activeSelf());
    EXPECT_TRUE(level.Object("CameraPointer").activeSelf());

    level.hub().gameObject()->SendMessage("GoToMenu");
    // The number of frames until the switch depends on the worker thread, so the loop polls, with
    // a pause that gives the thread real time. The bound keeps a load that never finishes from
    // hanging the test; the check after the loop then reports it.
    for (int frame = 0; frame < 5000 && MissionLevel::ActiveScene() != "Menu"; ++frame) {
        level.world().Step();  // the menu is read on a worker thread meanwhile
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(MissionLevel::ActiveScene(), "Menu");
    // Unlike the end of a mission, leaving this way does not ask the menu to open its mission
    // panel.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::MissionPanel), 0);
    EXPECT_EQ(game::MissionInfo::instance.get(), nullptr) << "the hub ends with its level";
}

}  // namespace
}  // namespace mission_tests
