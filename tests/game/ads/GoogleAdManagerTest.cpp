// The primary network's manager: one instance for the run, videos asked for by the menu and their
// rewards turned into grant flags on the network's thread, a banner for the run, an interstitial per
// game over.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Core.h"
#include "engine/services/ads/BannerView.h"
#include "engine/services/ads/InterstitialAd.h"
#include "engine/services/ads/RewardedAd.h"
#include "engine/services/ads/SimulatedPrimaryNetwork.h"
#include "game/ads/GoogleAdManager.h"
#include "tests/game/ads/AdsFixture.h"

using namespace engine;
using game::GoogleAdManager;
using testing_support::TestWorld;

namespace {

// Rewards and ad events may arrive from the network's thread, so the tests wait on a log line or a
// flag with StepUntil and do not count frames. The delays are shortened before Started() makes the
// manager.
class GoogleAds : public ::testing::Test {
protected:
    GoogleAds() { ads_test::QuickAds(world.runtime().adSettings()); }

    // After the one step the manager has made its rewarded video, interstitial and banner, but
    // their loads are still to come. Tests that use the interstitial first wait for the start-up
    // show to be ignored.
    GoogleAdManager& Started() {
        auto* manager = GameObject::Create("GoogleAdManager")->AddComponent<GoogleAdManager>();
        world.Step();
        return *manager;
    }
    // The index of the first log line containing text; -1 when none does.
    int LineOf(const std::string& text) {
        const auto& lines = world.log().Lines();
        // A line matches when it holds the text anywhere, and the first match wins. Indexes can be
        // compared with each other only until the log is next cleared.
        const auto it = std::find_if(lines.begin(), lines.end(),
                                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
        return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
    }

    TestWorld world;
};

TEST_F(GoogleAds, StartingMakesTheObjectsTakesTheIdentifiersFromTheSettingsAndAsksForTheBanner) {
    GoogleAdManager& ads = Started();
    EXPECT_EQ(GoogleAdManager::Instance(), &ads);
    EXPECT_EQ(ads.AdId_RewardedVideo, world.runtime().adSettings().primary.rewardedId);
    ASSERT_NE(ads.rewardedAd.load(), nullptr);
    EXPECT_EQ(ads.rewardedAd.load()->state(), PrimaryAd::State::Created) << "made, not loaded";
    ASSERT_NE(ads.interstitial.load(), nullptr);
    EXPECT_EQ(ads.interstitial.load()->state(), PrimaryAd::State::Created);
    ASSERT_NE(ads.bannerView.load(), nullptr);
    EXPECT_EQ(ads.bannerView.load()->position(), AdPosition::Bottom);
    // The banner's load also asks the unloaded start-up interstitial to show: the network ignores it.
    ASSERT_TRUE(world.StepUntil([&] { return world.runtime().adScreen().bannerSerial(0) != 0; }));
    ASSERT_TRUE(world.StepUntil([&] { return world.log().Contains("HandleAdLoaded event received"); }));
    ASSERT_TRUE(world.StepUntil([&] { return world.log().Contains("is not loaded; show ignored"); }));
    // The ignored show has already been logged; the further 0.2 s would let an interstitial appear
    // if the request had merely been put off.
    world.StepSeconds(0.2);
    EXPECT_FALSE(world.runtime().adScreen().showing());
    EXPECT_TRUE(world.runtime().primaryAds().initialized());
    for (bool flag : {ads.RV_t1PlaneTwo.load(), ads.reward_t4_PlaneThree.load(), ads.give_Revive}) EXPECT_FALSE(flag);
}

// The RV_ flags are requests and the reward_ flags are grants. One reward turns all pending
// requests into grants and clears them, in the manager's own order and not the order in which they
// were set.
TEST_F(GoogleAds, OneRewardGrantsEveryPendingRequestInTheFixedOrderWhateverItsTypeAndAmount) {
    GoogleAdManager& ads = Started();
    struct Case {
        const char* type;
        double amount;
    };
    // The two rounds differ only in the reward's type and amount and expect the same grants, so
    // even an amount of 0 pays out in full.
    for (const Case& c : {Case{"coins", 10}, Case{"", 0}}) {
        SCOPED_TRACE(c.type);
        // Without this the second round's wait would end at once on the first round's "done" line.
        world.log().Clear();
        world.runtime().adSettings().primary.rewardType = c.type;
        world.runtime().adSettings().primary.rewardAmount = c.amount;
        // The video is asked for before the requests are set. That works because the requests are
        // looked at when the reward arrives, not when the video is ordered.
        ads.UserChoseRewardedAd();
        ads.RV_t4PlaneThree = true;  // set in another order than they are granted
        ads.RV_t3PlaneTwo = true;
        ads.RV_t1PlaneThree = true;
        ads.RV_t1PlaneTwo = true;
        // This line is logged after the last grant, so once it appears the flags and the log lines
        // checked below are complete.
        ASSERT_TRUE(world.StepUntil([&] { return world.log().Contains("HandleUserEarnedReward done"); }));
        for (const auto* flag : {&ads.reward_t1_PlaneTwo, &ads.reward_t1_PlaneThree, &ads.reward_t3_PlaneTwo}) {
            EXPECT_TRUE(flag->load());
        }
        for (const auto* flag : {&ads.RV_t1PlaneTwo, &ads.RV_t1PlaneThree, &ads.RV_t3PlaneTwo, &ads.RV_t4PlaneThree}) {
            EXPECT_FALSE(flag->load());
        }
        // Neither of these was requested, so the reward must leave them alone.
        EXPECT_FALSE(ads.reward_t2_PlaneTwo.load());
        EXPECT_FALSE(ads.reward_t4_PlaneTwo.load());
        const int first = LineOf("Reward granted for RV_t1PlaneTwo");
        // LineOf gives -1 for a missing line, so this check comes first: with first at 0 or more,
        // the chain of strict comparisons below also proves that the later lines exist.
        EXPECT_GE(first, 0);
        EXPECT_LT(first, LineOf("Reward granted for RV_t1PlaneThree"));
        EXPECT_LT(LineOf("Reward granted for RV_t1PlaneThree"), LineOf("Reward granted for RV_t3PlaneTwo"));
        EXPECT_LT(LineOf("Reward granted for RV_t3PlaneTwo"), LineOf("Reward granted for RV_t4PlaneThree"));
        EXPECT_LT(LineOf("Reward granted for RV_t4PlaneThree"), LineOf("HandleUserEarnedReward done"));
        EXPECT_LT(LineOf("HandleRewardedAdRewarded event received for"), first);
        ASSERT_TRUE(ads_test::UntilClosed(world));
        for (auto* flag :
             {&ads.reward_t1_PlaneTwo, &ads.reward_t1_PlaneThree, &ads.reward_t3_PlaneTwo, &ads.reward_t4_PlaneThree}) {
            // A grant stays set until its reader clears it. Left set, it would let the second
            // round pass on the first round's grants.
            flag->store(false);  // as the menu does
        }
    }
}

// Closing early earns no reward, and it does not cancel the request either. The request waits, and
// the next finished video grants it together with the new one.
TEST_F(GoogleAds, AVideoClosedEarlyLeavesItsRequestForTheNextRewardToGrant) {
    GoogleAdManager& ads = Started();
    ads.UserChoseRewardedAd();
    ads.RV_t1PlaneTwo = true;
    ASSERT_TRUE(world.StepUntil([&] { return world.runtime().adScreen().showing(); }));
    ads_test::TapClose(world);
    // The wait is for the manager's own closed event, so that the flags are read after it has
    // handled the close.
    ASSERT_TRUE(world.StepUntil([&] { return world.log().Contains("HandleRewardedAdClosed event received"); }));
    EXPECT_TRUE(ads.RV_t1PlaneTwo.load());
    EXPECT_FALSE(ads.reward_t1_PlaneTwo.load());

    ads.UserChoseRewardedAd();
    ads.RV_t1PlaneThree = true;
    ASSERT_TRUE(world.StepUntil([&] { return ads.reward_t1_PlaneThree.load(); }));
    // One finished video has paid for two requests: the one left over from the closed video and
    // the new one.
    EXPECT_TRUE(ads.reward_t1_PlaneTwo.load());
    EXPECT_FALSE(ads.RV_t1PlaneTwo.load());
    EXPECT_LT(LineOf("Reward granted for RV_t1PlaneTwo"), LineOf("Reward granted for RV_t1PlaneThree"));
    ASSERT_TRUE(ads_test::UntilClosed(world));
}

TEST_F(GoogleAds, TwoQuickRequestsPlayOneVideoTheLaterOne) {
    GoogleAdManager& ads = Started();
    ads.UserChoseRewardedAd();
    // Holding the pointer keeps the first video alive after the manager replaces it, so its state
    // can still be read at the end.
    const std::shared_ptr<RewardedAd> first = ads.rewardedAd.load();
    ads.UserChoseRewardedAd();
    ads.RV_t2PlaneTwo = true;
    // The request is a flag and not a counter, so setting it twice still leads to one grant and
    // one log line.
    ads.RV_t2PlaneTwo = true;
    const std::shared_ptr<RewardedAd> second = ads.rewardedAd.load();
    EXPECT_NE(first, second);
    ASSERT_TRUE(world.StepUntil([&] { return ads.reward_t2_PlaneTwo.load(); }));
    ASSERT_TRUE(ads_test::UntilClosed(world));
    // With loads of 0.05 s, another 0.3 s is ample time for the dropped video to come up if
    // something still meant to show it.
    world.StepSeconds(0.3);
    EXPECT_EQ(world.log().Count("Primary ads: showing rewarded video"), 1);
    EXPECT_EQ(second->state(), PrimaryAd::State::Shown);
    EXPECT_EQ(first->state(), PrimaryAd::State::Loaded) << "dropped, never shown";
    EXPECT_EQ(world.log().Count("Reward granted for RV_t2PlaneTwo"), 1);
}

TEST_F(GoogleAds, ASecondGameOverBeforeTheFirstInterstitialLoadsShowsOnlyTheSecond) {
    GoogleAdManager& ads = Started();
    // The start-up interstitial's ignored show has to be over first, so that it does not mix with
    // the two requests made below.
    ASSERT_TRUE(world.StepUntil([&] { return world.log().Contains("is not loaded; show ignored"); }));
    // The longer load makes sure that the second request comes while the first ad is still
    // loading.
    world.runtime().adSettings().primary.interstitial.loadSeconds = 0.3f;
    ads.ShowInterstitial();
    const std::shared_ptr<InterstitialAd> first = ads.interstitial.load();
    ads.ShowInterstitial();  // the next game over, before the first has loaded
    const std::shared_ptr<InterstitialAd> second = ads.interstitial.load();
    // An interstitial that is replaced is destroyed at once, unlike a replaced rewarded video,
    // which is dropped and goes on to load.
    EXPECT_EQ(first->state(), PrimaryAd::State::Destroyed);
    ASSERT_TRUE(world.StepUntil([&] { return world.runtime().adScreen().showing(); }));
    EXPECT_EQ(second->state(), PrimaryAd::State::Showing);
    ASSERT_TRUE(ads_test::UntilClosed(world));
    ASSERT_TRUE(world.StepUntil([&] { return world.log().Contains("HandleAdClosed event received"); }));
    // The counts cover the whole run, so a late show of the first interstitial would make them 2.
    EXPECT_EQ(world.log().Count("Primary ads: showing interstitial"), 1);
    EXPECT_EQ(world.log().Count("HandleAdOpened event received"), 1);
}

TEST_F(GoogleAds, AnInterstitialThatFailsToLoadShowsNothingAndTheGameSaysNothing) {
    GoogleAdManager& ads = Started();
    ASSERT_TRUE(world.StepUntil([&] { return world.log().Contains("is not loaded; show ignored"); }));
    // The banner's start-up load has already logged a "Handle..." line, which would spoil the
    // count of 0 at the end.
    world.log().Clear();
    world.runtime().adSettings().primary.interstitial.fill = false;
    ads.ShowInterstitial();
    ASSERT_TRUE(world.StepUntil([&] { return world.log().Contains("failed to load: No fill"); }));
    world.StepSeconds(0.2);
    // The failed ad stays in the manager's pointer; nothing has replaced or cleared it.
    EXPECT_EQ(ads.interstitial.load()->state(), PrimaryAd::State::FailedToLoad);
    EXPECT_FALSE(world.runtime().adScreen().showing());
    EXPECT_EQ(world.log().Count("failed to load: No fill"), 1) << "the network's own line";
    EXPECT_EQ(world.log().Count("Handle"), 0);
}

TEST_F(GoogleAds, TheMenuSceneLoadedAgainKeepsTheFirstManagerItsFlagsAndItsOneBanner) {
    ASSERT_TRUE(world.LoadScene("DemoScene"));
    world.Step();
    GoogleAdManager* first = GoogleAdManager::Instance();
    ASSERT_NE(first, nullptr);
    // The pending request serves as a marker: it survives only if the same manager, with its
    // state, lives through the scene changes.
    first->RV_t2PlaneThree = true;
    const std::shared_ptr<BannerView> banner = first->bannerView.load();
    // The first visit leaves the menu and the second comes back to it, so the manager must outlive
    // a scene without it and then one that brings its own.
    for (int visit = 0; visit < 2; ++visit) {
        ASSERT_TRUE(world.LoadScene(visit == 0 ? "Debrief" : "DemoScene"));
        // Two frames give a manager brought by the scene time to start and be gone before the
        // objects are counted.
        world.Step(2);
        EXPECT_EQ(GoogleAdManager::Instance(), first);
    }
    std::vector<GoogleAdManager*> managers;
    for (auto* m : Object::FindObjectsOfType<GoogleAdManager>()) managers.push_back(m);
    EXPECT_EQ(managers.size(), 1u);
    EXPECT_TRUE(first->RV_t2PlaneThree.load());
    EXPECT_EQ(first->bannerView.load(), banner);
    // The log is not cleared in this test, so one line means that coming back to the menu asked
    // for no second banner.
    EXPECT_EQ(world.log().Count("Primary ads: request for banner"), 1);
}

}  // namespace
