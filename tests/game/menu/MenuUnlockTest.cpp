// The second and third aircraft of a course, earned by rewarded videos on the menu: the request on the
// press, the grant on the menu's next frame, the "X n" counts, and the course flown with the aircraft.
#include <gtest/gtest.h>

#include "engine/assets/SceneManager.h"
#include "engine/core/Core.h"
#include "engine/input/ScriptedInput.h"
#include "engine/services/ads/RewardedAd.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/GoogleAdManager.h"
#include "game/menu/Menu.h"
#include "game/mission/PlaneSetting.h"
#include "tests/game/ads/AdsFixture.h"
#include "tests/support/Tap.h"

using namespace engine;
using game::GoogleAdManager;
using game::Menu;
using testing_support::TestWorld;

namespace {

// Holds one world across scene loads. The menu pointer is good only for the scene it was found in
// and must be looked up again after a load, while the ad manager lives on.
class MenuUnlocks : public ::testing::Test {
protected:
    // The ad settings and stored keys go in before the load so that the manager and the menu start
    // with them. The last 4 seconds let the training list come in, ready for OpenCourse.
    void Open() {
        ads_test::QuickAds(world.runtime().adSettings());
        world.prefs().SetInt("Mission", 12);
        world.prefs().SetInt("TrainingPanel", 1);  // the menu opens on the training list
        ASSERT_TRUE(world.LoadScene("DemoScene")) << world.scenes().lastError();
        world.Step();
        menu = Object::FindObjectOfType<Menu>();
        ads = GoogleAdManager::Instance();
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(ads, nullptr);
        world.StepSeconds(4.0);
    }
    // Takes the course number counted from 1 and waits until the aircraft buttons can be tapped.
    void OpenCourse(int course) {
        const Menu::Object* buttons[] = {&menu->TrainingOne_button, &menu->TrainingTwo_button,
                                         &menu->TrainingThree_button, &menu->TrainingFour_button};
        Tap(buttons[course - 1]->get());
        world.StepSeconds(3.0);
    }
    void Tap(GameObject* element) { testing_support::Tap(world, element); }
    // The video the press asked for, watched to its end (or closed at once), then the menu's next frame.
    void Watch(bool toTheEnd = true) {
        // The video does not open within the press, so its screen is awaited first.
        ASSERT_TRUE(world.StepUntil([&] { return world.runtime().adScreen().showing(); }));
        if (!toTheEnd) ads_test::TapClose(world);
        ASSERT_TRUE(ads_test::UntilClosed(world));
        if (toTheEnd) {
            ASSERT_TRUE(world.StepUntil([&] { return world.log().Contains("HandleRewardedAdClosed"); }));
        }
        // The ad side only raises a reward flag. The menu acts on it in its own update, so without
        // this frame the checks would still see the state before the grant.
        world.Step();
    }
    static std::string TextOf(const Menu::TextRef& text) { return text->Content; }
    bool Loading() const { return menu->LoadingScreen->activeSelf(); }

    TestWorld world;
    Menu* menu = nullptr;
    GoogleAdManager* ads = nullptr;
};

// Follows both flags through one unlock: the request flag rises in the press, the reward flag is
// raised by the video and lowered again by the menu once it has granted the aircraft.
TEST_F(MenuUnlocks, TheSecondAircraftTakesOneVideoAndItsCourseLoadsWithIt) {
    Open();
    OpenCourse(3);
    Tap(menu->t3_Plane_2.get());
    EXPECT_TRUE(ads->RV_t3PlaneTwo.load()) << "asked for in the press";
    EXPECT_FALSE(menu->RewardVideoPop->activeSelf());
    Watch();
    EXPECT_FALSE(ads->reward_t3_PlaneTwo.load()) << "handed out and cleared";
    // Stored aircraft numbers count from 0, so 1 is the second aircraft. The same number picks the
    // entry of t3_Plane that is active in the course below.
    EXPECT_EQ(world.prefs().GetInt("t3_Plane"), 1);
    EXPECT_EQ(TextOf(menu->t3_PlaneOneAdCount), "X 0");
    EXPECT_EQ(world.prefs().GetString("Control"), "Touch");
    ASSERT_TRUE(Loading());
    ASSERT_TRUE(world.StepUntil([] { return SceneManager::GetActiveScene().name == "TrainingThree"; }));
    world.Step(2);
    // The course flies the second variant.
    auto* planes = Object::FindObjectOfType<game::PlaneSetting>();
    ASSERT_NE(planes, nullptr);
    ASSERT_EQ(planes->t3_Plane.size(), 3u);
    EXPECT_FALSE(planes->t3_Plane[0]->activeSelf());
    EXPECT_TRUE(planes->t3_Plane[1]->activeSelf());
    EXPECT_FALSE(planes->t3_Plane[2]->activeSelf());
}

// The counter starts at 2 and each watched video takes one off. At 1 only the text changes; at 0
// the third aircraft is stored as 2 and the course loads.
TEST_F(MenuUnlocks, TheThirdAircraftTakesTwoVideosInOneVisit) {
    Open();
    OpenCourse(1);
    Tap(menu->t1_Plane_3.get());
    Watch();
    EXPECT_EQ(TextOf(menu->t1_PlaneTwoAdCount), "X 1");
    EXPECT_EQ(menu->t1_secondPlaneAdCount, 1);
    EXPECT_FALSE(Loading()) << "nothing loads after the first";
    EXPECT_EQ(world.prefs().GetInt("t1_Plane"), 0);
    Tap(menu->t1_Plane_3.get());
    Watch();
    EXPECT_EQ(world.prefs().GetInt("t1_Plane"), 2);
    EXPECT_EQ(TextOf(menu->t1_PlaneTwoAdCount), "X 0");
    EXPECT_TRUE(Loading());
    EXPECT_EQ(menu->Training, 1);
}

// The counter belongs to the menu object and is not stored, so a reload brings it back to 2 even
// though the ad manager is the same instance.
TEST_F(MenuUnlocks, ANewVisitNeedsBothVideosAgain) {
    Open();
    OpenCourse(4);
    Tap(menu->t4_Plane_3.get());
    Watch();
    EXPECT_EQ(menu->t4_secondPlaneAdCount, 1);
    ASSERT_TRUE(world.LoadScene("DemoScene"));
    world.Step();
    // The old menu was destroyed with its scene; the pointer has to be renewed before it is used
    // again.
    menu = Object::FindObjectOfType<Menu>();
    EXPECT_EQ(GoogleAdManager::Instance(), ads);
    EXPECT_EQ(menu->t4_secondPlaneAdCount, 2);
    EXPECT_EQ(TextOf(menu->t4_PlaneTwoAdCount), "X 2") << "the scene's wording";
    world.StepSeconds(4.0);
    OpenCourse(4);
    Tap(menu->t4_Plane_3.get());
    Watch();
    EXPECT_EQ(TextOf(menu->t4_PlaneTwoAdCount), "X 1");
    EXPECT_FALSE(Loading());
    EXPECT_EQ(world.prefs().GetInt("t4_Plane"), 0);
}

// One reward for a closed second-aircraft video and a watched third-aircraft one: the second's grant
// runs first, then the third's, which (its counter at 1 from an earlier video) has the last word.
TEST_F(MenuUnlocks, PendingRequestsOfOneCourseAreGrantedSecondAircraftFirst) {
    Open();
    OpenCourse(1);
    Tap(menu->t1_Plane_3.get());
    Watch();
    ASSERT_EQ(menu->t1_secondPlaneAdCount, 1);
    Tap(menu->t1_Plane_2.get());
    Watch(false);
    EXPECT_TRUE(ads->RV_t1PlaneTwo.load()) << "closed early: still asked for";
    // Closing early grants nothing, but the request stays open, and the next reward will serve it
    // together with the new one.
    EXPECT_EQ(world.prefs().GetInt("t1_Plane"), 0);
    Tap(menu->t1_Plane_3.get());
    Watch();
    // Both grants write this key in the same frame, first 1 and then 2, so the order of the two
    // decides which aircraft is flown.
    EXPECT_EQ(world.prefs().GetInt("t1_Plane"), 2);
    EXPECT_EQ(TextOf(menu->t1_PlaneOneAdCount), "X 0");
    EXPECT_EQ(TextOf(menu->t1_PlaneTwoAdCount), "X 0");
    EXPECT_FALSE(ads->reward_t1_PlaneTwo.load());
    EXPECT_FALSE(ads->reward_t1_PlaneThree.load());
}

// A reward raised while no menu exists waits in the ad manager, which outlives the scenes.
TEST_F(MenuUnlocks, ARewardEarnedAwayIsHandedOutOnTheMenusFirstFrame) {
    Open();
    ASSERT_TRUE(world.LoadScene("Debrief"));
    world.Step();
    // Set by hand in place of a watched video; only the menu's side of the exchange is under test.
    ads->reward_t2_PlaneTwo = true;
    ASSERT_TRUE(world.LoadScene("DemoScene"));
    world.Step();
    EXPECT_FALSE(ads->reward_t2_PlaneTwo.load());
    EXPECT_EQ(world.prefs().GetInt("t2_Plane"), 1);
    menu = Object::FindObjectOfType<Menu>();
    EXPECT_EQ(TextOf(menu->t2_PlaneOneAdCount), "X 0");
    EXPECT_TRUE(Loading());
}

}  // namespace
