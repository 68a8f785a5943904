// The second network's manager: its banner in the menu scene only, once the network is up, and rewarded
// placements whose action runs only for a video watched to its end.
#include <gtest/gtest.h>

#include "engine/assets/SceneManager.h"
#include "engine/core/Core.h"
#include "engine/services/ads/SimulatedSecondNetwork.h"
#include "game/ads/AdManager.h"
#include "tests/game/ads/AdsFixture.h"

using namespace engine;
using game::AdManager;
using testing_support::TestWorld;

namespace {

// The tests share one world. The constructor body runs after world is built, so its settings can
// be shortened there, before Made() adds the manager that will use them.
class SecondAds : public ::testing::Test {
protected:
    SecondAds() { ads_test::QuickAds(world.runtime().adSettings()); }
    SimulatedSecondNetwork& network() { return world.runtime().secondAds(); }

    // The single step gives the new component its first frame, so Instance() and the placement can
    // be checked on return. A test that needs other delays must change the settings before it
    // calls this.
    AdManager& Made() {
        auto* manager = GameObject::Create("AdManager")->AddComponent<AdManager>();
        world.Step();
        return *manager;
    }

    TestWorld world;
};

TEST_F(SecondAds, AFinishedVideoRunsItsActionOnceAndASkippedOneNever) {
    AdManager& ads = Made();
    EXPECT_EQ(AdManager::Instance(), &ads);
    EXPECT_EQ(ads.rewardedPlacement(), world.runtime().adSettings().second.rewardedPlacement);
    ASSERT_TRUE(world.StepUntil([&] { return ads.RewardedAvailable(); }));
    int ran = 0;
    // ShowRewardedVideoAd returns before the video is up, so the test waits for the screen to show
    // and then for it to close before it counts.
    ads.ShowRewardedVideoAd([&] { ++ran; });
    ASSERT_TRUE(world.StepUntil([&] { return world.runtime().adScreen().showing(); }));
    ASSERT_TRUE(ads_test::UntilClosed(world));
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(world.log().Contains("Ads: Rewarded Video Completed"));
    ads.RewardedCallbacks(SecondAdNetwork::ShowResult::Finished);  // a second finish with no new show
    EXPECT_EQ(ran, 1);

    ASSERT_TRUE(world.StepUntil([&] { return ads.RewardedAvailable(); }));
    // Adding 10 tells the two actions apart: a final 11 would mean the skipped video paid out, and
    // 2 that the first action ran again.
    ads.ShowRewardedVideoAd([&] { ran += 10; });
    ASSERT_TRUE(world.StepUntil([&] { return world.runtime().adScreen().showing(); }));
    // The close is tapped while the half-second video still plays, which makes the result Skipped
    // rather than Finished.
    ads_test::TapClose(world);
    ASSERT_TRUE(ads_test::UntilClosed(world));
    EXPECT_TRUE(world.log().Contains("Ads: Rewarded Video Skipped"));
    ads.RewardedCallbacks(SecondAdNetwork::ShowResult::Failed);
    EXPECT_TRUE(world.log().Contains("Ads: Rewarded Video failed to be shown"));
    EXPECT_EQ(ran, 1);
}

// The log is cleared after the manager starts and then compared as a whole, so one extra line from
// either call or from the two steps fails the test.
TEST_F(SecondAds, NothingReadyShowsNothingAndOnlyLogsTheInitialisedState) {
    world.runtime().adSettings().second.initSeconds = 30.0f;  // not up during the test
    AdManager& ads = Made();
    int ran = 0;
    world.log().Clear();
    ads.ShowRewardedVideoAd([&] { ++ran; });
    ads.ShowInterstitial();
    world.Step(2);
    EXPECT_EQ(world.log().Lines(), (std::vector<std::string>{"Ads: Initialized? False", "Ads: Initialized? False"}));
    EXPECT_FALSE(ads.RewardPlayer) << "the action is dropped, not kept";
    EXPECT_FALSE(world.runtime().adScreen().showing());
    EXPECT_EQ(ran, 0);
}

TEST_F(SecondAds, TheInterstitialPlacementShowsWhenReady) {
    AdManager& ads = Made();
    ASSERT_TRUE(world.StepUntil([&] { return ads.InterstitialAvailable(); }));
    ads.ShowInterstitial();
    EXPECT_TRUE(world.log().Contains("Ads: Initialized? True"));
    // The log line is there as soon as ShowInterstitial returns, but the ad screen is checked
    // after a step.
    world.Step();
    EXPECT_EQ(world.runtime().adScreen().showingKind(), AdShow::Kind::Interstitial);
    ASSERT_TRUE(ads_test::UntilClosed(world));
}

TEST_F(SecondAds, TheMenusBannerShowsWithinHalfASecondOfALateStartAndHidesInOtherScenes) {
    // This replaces the 0.05 s of QuickAds before the scene loads, so the manager starts while its
    // network is still down and has to notice later that it came up.
    world.runtime().adSettings().second.initSeconds = 0.8f;
    ASSERT_TRUE(world.LoadScene("DemoScene"));
    ASSERT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
    world.Step();
    EXPECT_FALSE(network().bannerShown());
    ASSERT_TRUE(world.StepUntil([&] { return network().isInitialized(); }));
    const float up = Time::time();
    ASSERT_TRUE(world.StepUntil([&] { return network().bannerShown(); }));
    // The extra frame is needed because the test sees both moments only between frames, so each
    // can be noticed up to a frame late.
    EXPECT_LE(Time::time() - up, 0.5f + world.frameDelta());
    EXPECT_NE(world.runtime().adScreen().bannerSerial(1), 0);
    EXPECT_EQ(world.log().Count("Second ads: showing banner 'bannerPlacement'"), 1);

    ASSERT_TRUE(world.LoadScene("TrainingOne"));  // its interface carries an AdManager
    world.Step();
    EXPECT_FALSE(network().bannerShown());
    EXPECT_EQ(world.runtime().adScreen().bannerSerial(1), 0);
    EXPECT_NE(world.runtime().adScreen().bannerSerial(0), 0) << "the primary network's stays for the run";
}

}  // namespace
