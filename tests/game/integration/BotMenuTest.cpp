// The bot at the menu, as `contrail --bot` plays when it starts there: from fresh preferences it taps its
// way through the panels to the first course, flies it, and is back at the menu with the ladder moved on,
// heading for the next course.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/bot/BotMenu.h"
#include "game/bot/BotRun.h"
#include "game/menu/Menu.h"
#include "game/mission/MissionInfo.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using game::BotRun;
using testing_support::TestWorld;

namespace {

// Steps until the scene changes or the frames run out; the bot is attached after each switch, as
// the engine does for --bot. Loads read their files on a worker thread, which is given time.
std::string StepToNextScene(TestWorld& world, int frames) {
    const std::string from = SceneManager::GetActiveScene().name;
    for (int frame = 0; frame < frames; ++frame) {
        world.Step();
        if (SceneManager::GetActiveScene().name != from) {
            BotRun::Attach(5);
            return SceneManager::GetActiveScene().name;
        }
        const auto* menu = Object::FindObjectOfType<game::Menu>();
        const bool loading =
            menu ? menu->LoadingScreen && menu->LoadingScreen->activeSelf() : !game::MissionInfo::instance;
        if (loading) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return from;
}

TEST(BotAtTheMenu, FromAFreshStartItFliesTheFirstCourseAndComesBackForTheNext) {
    TestWorld world;
    BotRun::Reset();
    ASSERT_TRUE(world.LoadScene("DemoScene")) << world.scenes().lastError();
    BotRun::Attach(5);
    ASSERT_TRUE(BotRun::fromMenu());
    const Ref<game::BotMenu> hand = Object::FindObjectOfType<game::BotMenu>();
    ASSERT_TRUE(hand);

    ASSERT_EQ(StepToNextScene(world, 60 * 40), "TrainingOne") << "taps: " << world.log().Count("Bot taps");
    EXPECT_FALSE(hand) << "the menu's hand went with its scene";
    for (const char* tapped : {"Play_button", "Training_button", "TrainingOne_button", "t1_Plane_1"}) {
        EXPECT_TRUE(world.log().Contains("Bot taps '" + std::string(tapped) + "'")) << tapped;
    }
    EXPECT_EQ(PlayerPrefs::GetString("Control"), "Touch");
    EXPECT_EQ(PlayerPrefs::GetInt("t1_Plane"), 0);

    ASSERT_EQ(StepToNextScene(world, 60 * 300), "DemoScene") << BotRun::Summary(Time::time());
    EXPECT_EQ(PlayerPrefs::GetInt("Mission"), 1);
    EXPECT_EQ(BotRun::levels(), std::vector<std::string>{"TrainingOne"});
    EXPECT_EQ(BotRun::flights(), std::vector<BotRun::Ending>{BotRun::Ending::Won});
    const std::string summary = BotRun::Summary(Time::time());
    EXPECT_NE(summary.find("Mission 0 -> 1, "), std::string::npos) << summary;
    EXPECT_EQ(summary.substr(summary.rfind(", flights: ")), ", flights: TrainingOne won") << summary;

    // Back on the training list, the next goal is the second course: its aircraft list opens and it
    // starts loading.
    world.Step();
    const auto* next = Object::FindObjectOfType<game::BotMenu>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->goal(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("TrainingPanel"), 0) << "the menu opened on the training list";
    ASSERT_EQ(StepToNextScene(world, 60 * 30), "TrainingTwo");
    EXPECT_EQ(BotRun::levels(), (std::vector<std::string>{"TrainingOne", "TrainingTwo"}));
}

}  // namespace
