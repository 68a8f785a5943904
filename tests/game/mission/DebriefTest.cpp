/*
 * Runs the project's own debrief scene in a stepped world, reached once through a lost mission and
 * once by loading it directly. Both tests then let the scene's own Seconds pass and expect the
 * scene at build position 0. The result and the menu request travel between scenes through
 * PlayerPrefs, because the mission's hub is gone once the debrief is active.
 */
#include <gtest/gtest.h>

#include "engine/assets/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenColor.h"
#include "game/mission/Debrief.h"
#include "game/mission/MissionInfo.h"
#include "game/mission/PrefKeys.h"
#include "tests/support/TestWorld.h"

namespace mission_tests {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::SceneManager;

testing_support::TestWorld::Options QuarterSecondFrames() {
    testing_support::TestWorld::Options options;
    options.frameDelta = 0.25f;
    return options;
}

// With the project's own build list: a timed mission built in code in the first scene runs out of
// time, lands in the debrief at build position 1, which shows the result and returns to position 0.
TEST(Debrief, AFailedTimedMissionShowsItsResultThenReturnsToTheMissionList) {
    testing_support::TestWorld world(QuarterSecondFrames());
    ASSERT_EQ(*world.scenes().buildList().NameAt(1), "Debrief");
    const std::string menu = *world.scenes().buildList().NameAt(0);
    ASSERT_TRUE(world.LoadScene(menu)) << world.scenes().lastError();
    // Stored so the end of the test can show that a lost mission leaves progress at 12.
    PlayerPrefs::SetInt(game::PrefKeys::Mission, 12);

    GameObject* line = GameObject::Create("Notification");
    auto* text = line->AddComponent<engine::Text>();
    line->AddComponent<engine::TweenColor>();
    auto* hub = GameObject::Create("Hub")->AddComponent<game::MissionInfo>();
    hub->mission = game::MissionInfo::Mission::MissionNine;
    hub->Level = 9;
    hub->Notification = text;
    // One short of the 20 kills this kind asks for, so the limit at 120 s decides the mission.
    hub->KillCount = 19;
    while (engine::Time::timeSinceLevelLoad() < 120.0f) world.Step();
    EXPECT_EQ(text->Content, "Mission Not Complete Return to base");

    world.StepSeconds(2.0);
    ASSERT_EQ(SceneManager::GetActiveScene().name, "Debrief");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_EQ(PlayerPrefs::GetInt(game::PrefKeys::MissionPanel), 1);
    EXPECT_EQ(game::MissionInfo::instance.get(), nullptr);
    world.Step();
    auto* debrief = engine::Object::FindObjectOfType<game::Debrief>();
    ASSERT_NE(debrief, nullptr);
    ASSERT_NE(debrief->Result.get(), nullptr);
    EXPECT_EQ(debrief->Result->Content, "Mission Not Complete");

    // One frame of the debrief has already run, so this stops at Seconds - 0.25 on its clock, and
    // the half second after it ends at Seconds + 0.25, just past the return.
    world.StepSeconds(debrief->Seconds - 0.5);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Debrief");
    world.StepSeconds(0.5);
    EXPECT_EQ(SceneManager::GetActiveScene().name, menu);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
    EXPECT_EQ(PlayerPrefs::GetInt(game::PrefKeys::MissionPanel), 1) << "left for the menu to act on";
    EXPECT_EQ(PlayerPrefs::GetInt(game::PrefKeys::Mission), 12);
}

TEST(Debrief, WithoutItsTextItSaysSoAndStillReturns) {
    testing_support::TestWorld world(QuarterSecondFrames());
    ASSERT_TRUE(world.LoadScene("Debrief")) << world.scenes().lastError();
    auto* debrief = engine::Object::FindObjectOfType<game::Debrief>();
    ASSERT_NE(debrief, nullptr);
    // Cleared before the scene's first frame, so the missing text is met when the debrief tries to
    // show its result.
    debrief->Result = nullptr;
    world.Step();
    EXPECT_TRUE(world.log().Contains("Debrief on 'Debrief': Result is not set; the result is not shown"));
    world.StepSeconds(debrief->Seconds);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
}

}  // namespace
}  // namespace mission_tests
