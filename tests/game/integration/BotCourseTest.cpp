// The bot flying the four training courses as `contrail --bot` does, on a first visit: through the
// typed instructions, every ring or target, and back to the menu with the ladder and flags written.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/assets/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/bot/BotRun.h"
#include "game/mission/ArrowPointer.h"
#include "game/mission/MissionInfo.h"
#include "game/mission/Target.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using game::BotRun;
using testing_support::TestWorld;

namespace {

struct Course {
    const char* scene;
    int before;  // the stored "Mission" when it starts
    int after;
    int trainingPanel;
    int missionPanel;
};

class BotCourse : public testing::TestWithParam<Course> {};

TEST_P(BotCourse, FliesItToTheEndAndTheMenuOpensOnTheNextList) {
    const Course& c = GetParam();
    TestWorld world;
    PlayerPrefs::SetInt("Mission", c.before);
    BotRun::Reset();
    ASSERT_TRUE(world.LoadScene(c.scene)) << world.scenes().lastError();
    BotRun::Attach(11);
    bool menu = false;
    for (int frame = 0; frame < 60 * 300 && !menu; ++frame) {
        world.Step();
        menu = SceneManager::GetActiveScene().buildIndex == 0;
        // After the course the menu is read on a worker thread.
        if (!menu && !game::MissionInfo::instance) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(menu) << c.scene << ": " << BotRun::Summary(Time::timeSinceLevelLoad());
    EXPECT_EQ(PlayerPrefs::GetInt("Mission"), c.after);
    EXPECT_EQ(PlayerPrefs::GetInt(c.scene), 1) << "the instructions were shown";
    EXPECT_EQ(PlayerPrefs::GetInt("TrainingPanel"), c.trainingPanel);
    EXPECT_EQ(PlayerPrefs::GetInt("MissionPanel"), c.missionPanel);
    EXPECT_TRUE(world.log().Contains("Text finish"));
}

INSTANTIATE_TEST_SUITE_P(Courses, BotCourse,
                         testing::Values(Course{"TrainingOne", 0, 1, 1, 0}, Course{"TrainingTwo", 1, 2, 1, 0},
                                         Course{"TrainingThree", 2, 3, 1, 0}, Course{"TrainingFour", 3, 4, 0, 1}),
                         [](const auto& info) { return std::string(info.param.scene); });

// Nobody at the controls: the first target's time runs out, the jet falls and the flight ends.
TEST(TrainingFour, AnIdlePlayerRunsOutOfTimeFallsAndTheGameIsOver) {
    TestWorld world;
    PlayerPrefs::SetInt("TrainingFour", 1);
    ASSERT_TRUE(world.LoadScene("TrainingFour")) << world.scenes().lastError();
    world.Step();
    game::MissionInfo* hub = game::MissionInfo::instance.get();
    ASSERT_NE(hub, nullptr);
    const int seconds = hub->TimerValues.at(0);
    world.StepSeconds(seconds + 0.5);
    EXPECT_TRUE(hub->FuelEnd);
    ASSERT_TRUE(hub->FuelFinishText);
    EXPECT_TRUE(hub->FuelFinishText->activeSelf());
    world.StepSeconds(30.0);
    GameObject* gameOver = GameObject::Find("GameOverPop");
    EXPECT_NE(gameOver, nullptr) << "the fall ends in the crash and the game-over panel";
}

// The course's own per-frame work in the real scene (the hub's rule and count line, the active
// target's bar over it, the guide arrow, the countdown's tick) is counted alone, between steps.
TEST(TrainingFour, ACourseFrameOfGameLogicAllocatesNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "allocations are counted in the build without sanitizers";
#endif
    TestWorld world;
    PlayerPrefs::SetInt("TrainingFour", 1);
    ASSERT_TRUE(world.LoadScene("TrainingFour")) << world.scenes().lastError();
    world.Step(10);
    game::MissionInfo* hub = game::MissionInfo::instance.get();
    ASSERT_NE(hub, nullptr);
    auto* target = hub->ObjecttoPoint->GetComponent<game::Target>();
    auto* arrow = Object::FindObjectOfType<game::ArrowPointer>();
    ASSERT_NE(target, nullptr);
    ASSERT_NE(arrow, nullptr);
    int counted = 0;
    for (int frame = 0; frame < 120; ++frame) {
        world.Step();
        testing_support::countedAllocations = 0;
        testing_support::countingAllocations = true;
        hub->Update();
        target->Update();
        arrow->Update();
        if (frame % 30 == 0) {
            hub->CancelInvoke("TargetTime");
            hub->TargetTime();
        }
        testing_support::countingAllocations = false;
        counted += testing_support::countedAllocations;
    }
    EXPECT_EQ(counted, 0);
    EXPECT_FALSE(hub->FuelEnd);
}

}  // namespace
