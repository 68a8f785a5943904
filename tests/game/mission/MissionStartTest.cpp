#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "tests/game/mission/MissionLevel.h"

namespace mission_tests {
namespace {

TEST(MissionStart, EachKindAnnouncesItsObjectiveAndStartsFuelWhereItFlies) {
    struct Case {
        const char* kind;
        bool lineShown;
        const char* text;
        bool fuel;
    };
    const Case cases[] = {
        {"ModernNight", true, "KILL 25 ENEMIES IN 5 MINS", true},
        {"ModernDay", true, "KILL 20 ENEMIES", true},
        {"ModernCity", true, "KILL 10 ENEMIES", true},
        {"MissionFive", true, "KILL 25 ENEMIES IN 3 MINS", true},
        {"MissionSix", true, "KILL 20 ENEMIES IN 3 MINS", true},
        {"MissionSeven", true, "KILL 10 ENEMIES IN 2 MINS", true},
        {"MissionEight", true, "KILL 30 ENEMIES", true},
        {"MissionNine", true, "KILL 20 ENEMIES IN 2 MINS", true},
        {"Invasion", false, "", true},
        {"FreeRoam", false, "", true},
        {"TrainingOne", false, "COLLECT ALL RINGS", false},  // the course's scene keeps its own line shown
        {"TrainingTwo", false, "COLLECT ALL RINGS", false},
        {"TrainingThree", false, "SHOOT ALL TARGETS", false},
        {"TrainingFour", false, "SHOOT ALL TARGETS", false},
        {"Multiplayer", false, "", false},
        {"MissionTen", false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        MissionLevel level({.kind = c.kind});
        ASSERT_TRUE(level.Load()) << level.lastError();
        level.world().Step();
        game::MissionInfo& hub = level.hub();
        EXPECT_EQ(hub.CurrentCamera.get(), &level.Object("Camera"));
        EXPECT_EQ(level.notification().gameObject()->activeSelf(), c.lineShown);
        EXPECT_EQ(level.notification().Content, c.text);
        const bool announced = *c.text != '\0';
        EXPECT_EQ(level.notificationTween().enabled(), announced);
        EXPECT_EQ(level.notificationTween().Delay, announced ? 2.0f : 0.0f);
        EXPECT_EQ(level.notificationTween().Duration, announced ? 5.0f : 3.0f);
        EXPECT_EQ(hub.IsInvoking("ResetFuel"), c.fuel);
        level.StepTo(1.0);
        EXPECT_EQ(hub.planeFuel, 100.0f) << "the tank fills one second after the start";
        level.StepTo(1.25);
        EXPECT_EQ(hub.planeFuel, c.fuel ? 99.0f : 100.0f);
        EXPECT_EQ(level.fuelDrain().enabled(), c.fuel);
        EXPECT_TRUE(level.world().analytics().events().empty()) << "the menu sends the launch event, not the level";
    }
}

// The objective's colour tween waits 2 s, then runs for 5.
TEST(MissionStart, TheObjectiveShowsTwoSecondsIn) {
    MissionLevel level({.kind = "ModernDay", .level = 4});
    ASSERT_TRUE(level.Load()) << level.lastError();
    level.StepTo(2.0);  // the start ran in the first frame, whose time counts toward the delay
    EXPECT_EQ(level.notificationTween().factor(), 0.0f);
    EXPECT_EQ(level.notification().Color.a, 0.0f);
    level.StepTo(2.25);
    EXPECT_NEAR(level.notificationTween().factor(), 0.05f, 1e-4f);  // a quarter second of five
    level.StepTo(6.75);
    EXPECT_TRUE(level.notificationTween().enabled());
    level.StepTo(7.0);
    EXPECT_EQ(level.notificationTween().factor(), 1.0f);
    EXPECT_FALSE(level.notificationTween().enabled());
    EXPECT_EQ(level.notification().Color.a, 1.0f);
}

TEST(MissionStart, ASecondHubRemovesItselfAndEachLevelHasItsOwn) {
    MissionLevel level({.kind = "ModernCity", .secondHub = true});
    ASSERT_TRUE(level.Load()) << level.lastError();
    game::MissionInfo* first = &level.hub();
    EXPECT_EQ(first->gameObject()->name(), "Hub");
    level.world().Step();
    EXPECT_EQ(engine::GameObject::Find("Hub2"), nullptr);
    EXPECT_EQ(game::MissionInfo::instance.get(), first);
    EXPECT_EQ(level.notification().Content, "KILL 10 ENEMIES") << "the second hub (ModernNight) announced nothing";
    EXPECT_TRUE(level.world().log().Contains("MissionInfo on 'Hub2': the level already has one on 'Hub'"));

    ASSERT_TRUE(level.Load("Menu")) << level.lastError();
    EXPECT_EQ(game::MissionInfo::instance.get(), nullptr);
    ASSERT_TRUE(level.Load()) << level.lastError();
    ASSERT_NE(game::MissionInfo::instance.get(), nullptr);
    EXPECT_EQ(level.hub().KillCount, 0);
    EXPECT_EQ(level.hub().planeFuel, 100.0f);
}

TEST(MissionStart, MissingPiecesAreNamedOnceAndNothingBreaks) {
    MissionLevel level({.kind = "MissionSeven", .level = 3});
    ASSERT_TRUE(level.Load()) << level.lastError();
    game::MissionInfo& hub = level.hub();
    hub.Notification = nullptr;
    hub.Timer = nullptr;
    hub.Fuel = nullptr;
    hub.Player = nullptr;
    level.StepTo(123);
    for (const char* line : {"MissionInfo on 'Hub': Notification is not set; the mission's messages are not shown",
                             "MissionInfo on 'Hub': Timer is not set; the countdown is not shown",
                             "MissionInfo on 'Hub': Fuel is not set; the fuel bar is not shown",
                             "MissionInfo on 'Hub': Player is not set; running out of fuel cannot stop the aircraft"}) {
        const auto& lines = level.world().log().Lines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
    }
    EXPECT_EQ(MissionLevel::ActiveScene(), "Debrief") << "the rule still ends the mission";
}

}  // namespace
}  // namespace mission_tests
