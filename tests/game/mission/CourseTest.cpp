/*
 * Plays the training courses in a small built level and checks their rules from the first
 * instruction to the return to the menu. The mission hub activates one ring or target at a time;
 * collecting or destroying it moves the hub on to the next, and the last one ends the course,
 * advances the stored progress and loads the menu 2 seconds later. Rings are flown through with
 * real physics, while hits on targets are delivered by direct calls. Stored keys must be set
 * before the level loads, since the hub reads them at its start. StepTo takes a point in level
 * time, not a duration.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/TweenFill.h"
#include "game/flight/FlightSystem.h"
#include "game/flight/PlayerController.h"
#include "game/mission/ArrowPointer.h"
#include "game/mission/Ring.h"
#include "game/mission/Target.h"
#include "tests/game/mission/MissionLevel.h"

namespace mission_tests {
namespace {

// The expectation puts the bad index in the report, and at() then throws instead of reading past
// the end. The entry itself must not be an empty reference.
engine::GameObject& Item(const std::vector<engine::Ref<engine::GameObject>>& items, std::size_t i) {
    EXPECT_LT(i, items.size());
    return *items.at(i);
}

// A shot of the player's gun: a bullet's collider entering the target's trigger.
struct Gun {
    engine::GameObject* bullet = nullptr;
    // The tag marks the object as a bullet of the player, and the collider is what the target's
    // trigger handler receives.
    Gun() {
        bullet = engine::GameObject::Create("Bullet");
        bullet->SetTag("Bullet");
        bullet->AddComponent<engine::SphereCollider>();
    }
    // Calls the handler directly, so an exact number of hits lands without any game time passing
    // and without physics adding or missing one. The target needs a Target component.
    void Hit(engine::GameObject& target, int times) const {
        for (int i = 0; i < times; ++i) {
            target.GetComponent<game::Target>()->OnTriggerEnter(*bullet->GetComponent<engine::Collider>());
        }
    }
};

// The menu is read on a worker thread, so the frames wait for it a little.
void StepUntilMenu(MissionLevel& level) {
    // The short sleep gives the worker real time, which stepping alone would not. It gives up
    // after 5000 frames without failing, so callers check the active scene themselves.
    for (int frame = 0; frame < 5000 && MissionLevel::ActiveScene() != "Menu"; ++frame) {
        level.world().Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool ColliderOn(const MissionLevel& level) { return level.player().GetComponent<engine::BoxCollider>()->enabled(); }

// The key named after the course records that its instructions were seen. Until they are over the
// player's collider is off and no ring is active, so nothing can be hit or collected behind them.
TEST(Course, AFirstVisitShowsInstructionsWithTheColliderOffAndALaterOneStartsAtOnce) {
    for (const bool seen : {false, true}) {
        SCOPED_TRACE(seen ? "second visit" : "first visit");
        MissionLevel level({.kind = "TrainingOne", .level = 0, .rings = 3});
        if (seen) engine::PlayerPrefs::SetInt("TrainingOne", 1);
        ASSERT_TRUE(level.Load()) << level.lastError();
        level.world().Step();
        game::MissionInfo& hub = level.hub();
        // Already written at the first start, not at the end of the course, so leaving halfway
        // still counts as a visit.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("TrainingOne"), 1);
        EXPECT_EQ(ColliderOn(level), seen);
        EXPECT_EQ(Item(hub.Rings, 0).activeSelf(), seen);
        // The guide has nothing to point at until the first ring is active.
        EXPECT_EQ(hub.ObjecttoPoint.get(), seen ? &Item(hub.Rings, 0) : nullptr);
        EXPECT_EQ(hub.InGameUI->activeSelf(), seen);
        if (!seen) {
            // Sent by name, as the scene does it, so renaming the method breaks this call without
            // a compile error.
            hub.gameObject()->SendMessage("EnableNextRing");  // what the last instruction screen calls
            EXPECT_TRUE(ColliderOn(level));
            EXPECT_TRUE(Item(hub.Rings, 0).activeSelf());
            EXPECT_TRUE(hub.InGameUI->activeSelf());
        }
        EXPECT_FALSE(Item(hub.Rings, 1).activeSelf()) << "one ring at a time";
    }
}

TEST(Course, FlyingThroughTheRingsInOrderCollectsThemAndEndsTheCourse) {
    MissionLevel level({.kind = "TrainingOne", .level = 0, .rings = 2});
    engine::PlayerPrefs::SetInt("TrainingOne", 1);
    ASSERT_TRUE(level.Load()) << level.lastError();
    level.world().Step();
    game::MissionInfo& hub = level.hub();
    // At 100 units a second the jet is near z = 150 at 1.5 seconds, past the first ring only, and
    // near 250 at 2.5 seconds, past both.
    level.body().SetVelocity(engine::Vector3(0.0f, 0.0f, 100.0f));  // through (0, 1000, 100), then 200
    level.StepTo(1.5);
    EXPECT_EQ(hub.CollectedRings, 1);
    EXPECT_TRUE(Item(hub.Rings, 0).GetComponent<game::Ring>()->Collected);
    EXPECT_FALSE(Item(hub.Rings, 0).activeSelf());
    EXPECT_TRUE(Item(hub.Rings, 1).activeSelf());
    EXPECT_EQ(hub.ObjecttoPoint.get(), &Item(hub.Rings, 1));
    // One line in the log means the ring was collected once, although the jet takes more than a
    // moment to pass through it.
    EXPECT_EQ(level.world().log().Count("Ring"), 1);
    EXPECT_TRUE(hub.Collectiontext->gameObject()->activeSelf());
    const std::string praise = hub.Collectiontext->Content;
    // The word of praise is one of three and may differ between runs.
    EXPECT_TRUE(praise == "GOOD" || praise == "GREAT" || praise == "PERFECT") << praise;
    EXPECT_EQ(hub.RingsCount->Content, "RINGS TO COLLECT : 1");
    level.StepTo(2.5);
    EXPECT_EQ(hub.CollectedRings, 2);
    EXPECT_EQ(hub.Notification->Content, game::MissionInfo::kTrainingCompleteText);
    EXPECT_TRUE(hub.Notification->gameObject()->activeSelf());
    level.StepTo(4.5);
    StepUntilMenu(level);
    EXPECT_EQ(MissionLevel::ActiveScene(), "Menu");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Mission"), 1);
}

// A course raises the stored Mission only when it stands at that course's own step: 0 to 1, 1 to
// 2, 2 to 3 and 3 to 4. Replaying TrainingOne at 3 leaves 3, and finishing TrainingTwo at 0 does
// not skip ahead. TrainingTwo shares its finish method with TrainingOne, so the step follows from
// the hub's kind.
TEST(Course, FinishingMovesTheLadderOnlyFromItsOwnStepAndReopensTheRightList) {
    struct Case {
        const char* kind;
        const char* finish;
        int before;
        int after;
        int trainingPanel;
        int missionPanel;
    };
    const Case cases[] = {
        {"TrainingOne", "TrainingOneFinish", 0, 1, 1, 0},     {"TrainingOne", "TrainingOneFinish", 3, 3, 1, 0},
        {"TrainingTwo", "TrainingOneFinish", 1, 2, 1, 0},     {"TrainingTwo", "TrainingOneFinish", 0, 0, 1, 0},
        {"TrainingThree", "TrainingThreeFinish", 2, 3, 1, 0}, {"TrainingFour", "TrainingFourFinish", 3, 4, 0, 1},
        {"TrainingFour", "TrainingFourFinish", 5, 5, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " from " + std::to_string(c.before));
        MissionLevel level({.kind = c.kind, .level = 0, .rings = 1, .targets = 1});
        engine::PlayerPrefs::SetInt("Mission", c.before);
        // Both panel keys start at 7, a value no course writes, so the checks prove that finishing
        // sets one to 1 and the other to 0.
        engine::PlayerPrefs::SetInt("MissionPanel", 7);
        engine::PlayerPrefs::SetInt("TrainingPanel", 7);
        ASSERT_TRUE(level.Load()) << level.lastError();
        level.world().Step();
        level.hub().gameObject()->SendMessage(c.finish);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("Mission"), c.after);
        // The finish was sent after one frame, at a quarter of a second, so its 2 seconds end at
        // 2.25: at 1.75 the level must still be the active scene.
        level.StepTo(1.75);
        EXPECT_EQ(MissionLevel::ActiveScene(), "Level");
        level.StepTo(2.25);
        StepUntilMenu(level);
        EXPECT_EQ(MissionLevel::ActiveScene(), "Menu");
        EXPECT_EQ(engine::PlayerPrefs::GetInt("TrainingPanel"), c.trainingPanel);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("MissionPanel"), c.missionPanel);
    }
}

TEST(Course, ATargetStandsTenHitsWithAnEmptyBarAndTheEleventhDestroysIt) {
    MissionLevel level({.kind = "TrainingThree", .level = 0, .targets = 2});
    engine::PlayerPrefs::SetInt("TrainingThree", 1);
    ASSERT_TRUE(level.Load()) << level.lastError();
    level.world().Step();
    game::MissionInfo& hub = level.hub();
    engine::GameObject& first = Item(hub.Targets, 0);
    ASSERT_TRUE(first.activeSelf());
    Gun gun;
    gun.Hit(first, 10);
    // Repeated float steps may not land exactly on 0, hence the tolerance. The refilled bar
    // further down is set outright and can be compared exactly.
    EXPECT_NEAR(hub.TargetHp->FillAmount, 0.0f, 1e-5f);
    EXPECT_TRUE(first.activeSelf());
    EXPECT_EQ(hub.DestroyedTargets, 0);
    gun.Hit(first, 1);
    EXPECT_TRUE(first.GetComponent<game::Target>()->IsDestroyed);
    EXPECT_FALSE(first.activeSelf());
    EXPECT_EQ(hub.DestroyedTargets, 1);
    EXPECT_TRUE(Item(hub.Targets, 1).activeSelf());
    EXPECT_EQ(hub.TargetHp->FillAmount, 1.0f) << "a fresh bar for the next target";
    // The count text is refreshed by the hub's per-frame rule, so it needs a frame after the hit.
    level.world().Step();
    EXPECT_EQ(hub.TargetCount->Content, "TARGETS TO DESTROY : 1");
}

// Timer values go with the targets by position: 10 seconds for the first, 8 for the second. Time
// left over from the first is dropped, not added.
TEST(Course, EachTimedTargetGetsItsOwnFreshTimeAndRunningOutDropsTheJet) {
    MissionLevel level({.kind = "TrainingFour", .level = 0, .controls = true, .targets = 2, .timerValues = "[10, 8]"});
    engine::PlayerPrefs::SetInt("TrainingFour", 1);
    ASSERT_TRUE(level.Load()) << level.lastError();
    level.world().Step();
    game::MissionInfo& hub = level.hub();
    EXPECT_EQ(level.fuelDrain().Duration, 10.0f);
    EXPECT_TRUE(level.fuelDrain().enabled());
    level.StepTo(3.1);
    // Ticks at about 0, 1, 2 and 3 seconds take 10 down to 6.
    EXPECT_EQ(hub.TargetTimer, 6) << "one tick at once, then one a second";
    EXPECT_EQ(hub.TimerText->Content, "6");
    Gun().Hit(Item(hub.Targets, 0), 11);
    EXPECT_EQ(hub.TargetTimer, 8);
    // The fuel bar drains over the same time as the countdown, so both must be reset together.
    EXPECT_EQ(level.fuelDrain().Duration, 8.0f);
    EXPECT_FALSE(hub.FuelEnd);
    // Nine seconds further on, enough for all 8 ticks of the second target.
    level.StepTo(12.1);
    EXPECT_EQ(hub.TargetTimer, 0);
    EXPECT_TRUE(hub.FuelEnd);
    // Running out hands the jet to gravity and turns off both the controls and the flight model,
    // so nothing holds it up any more.
    EXPECT_TRUE(level.body().useGravity);
    EXPECT_FALSE(level.player().GetComponent<game::PlayerController>()->enabled());
    EXPECT_FALSE(level.player().GetComponent<game::FlightSystem>()->enabled());
    EXPECT_TRUE(hub.FuelFinishText->activeSelf());
}

// Destroying the last target does not stop its countdown. The 1 second runs out during the 2
// second wait for the menu, and the fall that follows must not hold back the load or undo the
// progress already stored.
TEST(Course, TheCountdownRunsOnAfterTheLastTargetAndTheMenuStillLoads) {
    MissionLevel level({.kind = "TrainingFour", .level = 0, .targets = 1, .timerValues = "[1]"});
    engine::PlayerPrefs::SetInt("TrainingFour", 1);
    engine::PlayerPrefs::SetInt("Mission", 3);
    ASSERT_TRUE(level.Load()) << level.lastError();
    level.world().Step();
    Gun().Hit(Item(level.hub().Targets, 0), 11);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Mission"), 4);
    level.StepTo(1.5);
    EXPECT_TRUE(level.hub().FuelEnd);
    EXPECT_TRUE(level.hub().FuelFinishText->activeSelf());
    level.StepTo(2.5);
    StepUntilMenu(level);
    EXPECT_EQ(MissionLevel::ActiveScene(), "Menu");
}

// The stated total is 3 but only one target exists. Going by the total would wait for two targets
// that can never be hit; going by the list, the first kill completes the course.
TEST(Course, CountsThatDisagreeWithTheListsAreSaidOnceAndTheListsDecide) {
    MissionLevel level({.kind = "TrainingThree", .level = 0, .targets = 3, .targetObjects = 1});
    engine::PlayerPrefs::SetInt("TrainingThree", 1);
    ASSERT_TRUE(level.Load()) << level.lastError();
    level.world().Step();
    EXPECT_EQ(level.world().log().Count("TotalTargetCount is 3 but Targets holds 1; the course goes by Targets"), 1);
    Gun().Hit(Item(level.hub().Targets, 0), 11);
    EXPECT_EQ(level.hub().Notification->Content, game::MissionInfo::kTrainingCompleteText);
}

TEST(Course, ACourseMissingItsPiecesSaysSoOnceEachAndPlaysOn) {
    testing_support::TestWorld world;
    engine::PlayerPrefs::SetInt("TrainingFour", 1);
    engine::GameObject* target = engine::GameObject::Create("Target0");
    target->AddComponent<engine::SphereCollider>()->isTrigger = true;
    target->AddComponent<game::Target>();
    target->SetActive(false);
    engine::GameObject* hubObject = engine::GameObject::Create("Hub");
    // Kept inactive while the fields are filled in, so that the hub's start sees the finished
    // setup when it is activated below.
    hubObject->SetActive(false);
    auto* hub = hubObject->AddComponent<game::MissionInfo>();
    hub->mission = game::MissionInfo::Mission::TrainingFour;
    // The empty entry comes first on purpose: the hub must pass over it and activate the real
    // target behind it.
    hub->Targets = {engine::Ref<engine::GameObject>(), engine::Ref<engine::GameObject>(target)};
    hub->TotalTargetCount = 2;
    hub->TimerValues = {30};
    hubObject->SetActive(true);
    world.Step(2);
    for (const char* line :
         {"Player is not set", "InGameUI is not set", "Collectiontext is not set", "TargetCount is not set",
          "TargetHp is not set", "TimerText is not set", "Fuel is not set", "FuelFinishText is not set",
          "1 entries of Targets are empty", "TotalTargetCount is 2 but Targets holds 1"}) {
        // The world has stepped twice, so a count of 1 also shows that the lines are not repeated
        // each frame.
        EXPECT_EQ(world.log().Count(line), 1) << line;
    }
    ASSERT_TRUE(target->activeSelf());
    // The countdown still takes its first tick from 30 at once, although there is no text or fuel
    // bar to show it.
    EXPECT_EQ(hub->TargetTimer, 29);
    Gun().Hit(*target, 11);
    EXPECT_EQ(hub->DestroyedTargets, 1);
}

// A frame here lasts a quarter second, so a turn may be at most 12.5 degrees. The half turn takes
// 180 / 12.5 = 14.4, that is 15 frames, and the loop runs 20.
TEST(Course, TheGuideArrowTurnsAtFiftyDegreesASecondAtMost) {
    MissionLevel level({.kind = "TrainingOne", .level = 0, .rings = 1});
    engine::PlayerPrefs::SetInt("TrainingOne", 1);
    ASSERT_TRUE(level.Load()) << level.lastError();
    engine::GameObject* arrow = engine::GameObject::Create("Arrow");
    arrow->AddComponent<game::ArrowPointer>();
    arrow->transform()->SetPosition(engine::Vector3(0.0f, 1000.0f, 100.0f));
    // The ring lies straight behind the arrow's first heading: a half turn to make.
    arrow->transform()->SetRotation(engine::Quaternion::LookRotation(engine::Vector3(0.0f, 0.0f, 1.0f)));
    Item(level.hub().Rings, 0).transform()->SetPosition(engine::Vector3(0.0f, 1000.0f, -500.0f));
    engine::Quaternion last = arrow->transform()->rotation();
    float turned = 0.0f;
    for (int frame = 0; frame < 20; ++frame) {
        level.world().Step();
        const engine::Quaternion now = arrow->transform()->rotation();
        EXPECT_LE(engine::Quaternion::Angle(last, now), 50.0f * 0.25f + 1e-3f);
        turned += engine::Quaternion::Angle(last, now);
        last = now;
    }
    // The sum of the single turns stays at 180 only if the arrow goes straight round and then
    // rests; swinging past the ring or trembling on it would add to the sum.
    EXPECT_NEAR(turned, 180.0f, 1.0f) << "it gets there, at its own pace";
}

}  // namespace
}  // namespace mission_tests
