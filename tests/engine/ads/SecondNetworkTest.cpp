// The simulated second ad network, the worker thread the networks share the shape of, and the settings
// that script them.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "engine/assets/ContentPaths.h"
#include "engine/core/Core.h"
#include "engine/input/ScriptedInput.h"
#include "engine/services/ads/AdScreen.h"
#include "engine/services/ads/AdSettings.h"
#include "engine/services/ads/AdWorker.h"
#include "engine/services/ads/SimulatedSecondNetwork.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;
using Result = SecondAdNetwork::ShowResult;

namespace {

// Gives each test a fresh world whose second network has its placements named but is not yet
// initialised; each test calls Initialize itself, so that the time before it can be tested too.
class SecondNetwork : public ::testing::Test {
protected:
    SecondNetwork() {
        AdSettings::Second& s = world.runtime().adSettings().second;
        s.gameId = "1234567";
        s.rewardedPlacement = "rewardedVideo";
        s.interstitialPlacement = "video";
        s.bannerPlacement = "bannerPlacement";
        s.initSeconds = 0.05f;
        s.rewarded.loadSeconds = 0.05f;
        s.interstitial.loadSeconds = 0.05f;
        // The lengths of the video and end card belong to the settings as a whole and not to one
        // network, so they are set outside the second network's part.
        world.runtime().adSettings().videoSeconds = 0.3f;
        world.runtime().adSettings().endCardSeconds = 0.1f;
    }
    SimulatedSecondNetwork& network() { return world.runtime().secondAds(); }
    AdScreen& screen() { return world.runtime().adScreen(); }

    TestWorld world;
};

TEST_F(SecondNetwork, InitialisesOnItsThreadThenItsPlacementsLoad) {
    EXPECT_FALSE(network().isInitialized());
    network().Initialize("1234567");
    EXPECT_FALSE(network().isInitialized()) << "initialising takes its time";
    // Nothing asks for the placements: initialising alone sets both full-screen ones loading.
    ASSERT_TRUE(world.StepUntil([&] { return network().IsReady("rewardedVideo") && network().IsReady("video"); }));
    EXPECT_TRUE(network().isInitialized());
    // The name is a configured placement, unlike "elsewhere" below, yet neither is ever reported
    // ready.
    EXPECT_FALSE(network().IsReady("bannerPlacement")) << "a banner is not a full-screen placement";
    EXPECT_FALSE(network().IsReady("elsewhere"));
    EXPECT_EQ(world.log().Count("Second ads: initialising for game '1234567'"), 1);
    EXPECT_EQ(world.log().Count("Second ads: placement 'rewardedVideo' loaded"), 1);
}

// One placement is shown twice, first watched and then closed early, and a third time before it is
// ready. Each show must answer exactly once, with its own result.
TEST_F(SecondNetwork, AShowAnswersFinishedSkippedOrFailedOnTheMainThread) {
    network().Initialize("1234567");
    ASSERT_TRUE(world.StepUntil([&] { return network().IsReady("rewardedVideo"); }));
    struct Case {
        const char* name;
        bool close;
        Result result;
    };
    for (const Case& c : {Case{"watched", false, Result::Finished}, Case{"closed early", true, Result::Skipped}}) {
        SCOPED_TRACE(c.name);
        // The second case needs this wait: the first show used the placement up, and it has to
        // load again.
        ASSERT_TRUE(world.StepUntil([&] { return network().IsReady("rewardedVideo"); }));
        std::vector<Result> results;
        std::thread::id thread;
        // The answer comes on the thread that steps the world, so the plain vector and thread id
        // need no lock, unlike the handlers of the primary network's ads.
        network().Show("rewardedVideo", {[&](Result r) {
                           results.push_back(r);
                           thread = std::this_thread::get_id();
                       }});
        // The placement stops being ready within the call to Show, before any frame has run.
        EXPECT_FALSE(network().IsReady("rewardedVideo")) << "a shown placement loads again";
        world.Step();
        ASSERT_TRUE(screen().showing());
        if (c.close) {
            ScriptedInput::SetTouches({{1, screen().CloseButton().center()}});
            world.Step();
            // No step is needed after lifting the finger, as the wait below steps the world.
            ScriptedInput::SetTouches({});
        }
        ASSERT_TRUE(world.StepUntil([&] { return !results.empty(); }));
        EXPECT_EQ(results, std::vector<Result>{c.result});
        EXPECT_EQ(thread, std::this_thread::get_id());
    }
    std::vector<Result> results;
    network().Show("rewardedVideo", {[&](Result r) { results.push_back(r); }});  // not loaded again yet
    // A refused show answers from inside the call: no frame is stepped between the two lines.
    EXPECT_EQ(results, std::vector<Result>{Result::Failed});
    EXPECT_TRUE(world.log().Contains("Second ads: placement 'rewardedVideo' not shown: not ready"));
}

// Slot 1 of the screen is this network's banner, with serial 0 while it is empty. Showing and
// hiding both take effect within the call; a frame is stepped just before its area is read.
TEST_F(SecondNetwork, ItsBannerShowsOnceInitialisedAtTheBottomAndHidesWithoutGoing) {
    network().ShowBanner("bannerPlacement");
    EXPECT_EQ(screen().bannerSerial(1), 0);
    EXPECT_TRUE(world.log().Contains("not shown: the network is not initialised"));
    network().Initialize("1234567");
    // Being initialised is enough for a banner. IsReady can't be waited for here, since it stays
    // false for the banner placement.
    ASSERT_TRUE(world.StepUntil([&] { return network().isInitialized(); }));
    network().SetBannerPosition(SecondAdNetwork::BannerPosition::BottomCenter);
    network().ShowBanner("bannerPlacement");
    EXPECT_NE(screen().bannerSerial(1), 0);
    world.Step();
    EXPECT_LT(screen().BannerArea(1).y, 5.0f) << "alone at the bottom edge";
    network().HideBanner();
    EXPECT_EQ(screen().bannerSerial(1), 0);
    EXPECT_FALSE(network().bannerShown());
    network().ShowBanner("bannerPlacement");
    EXPECT_TRUE(network().bannerShown());
}

// Initialize is called twice to show that the complaint is logged once per network and not once
// per call.
TEST_F(SecondNetwork, AMissingGameIdentifierIsOneLineAndTheNetworkNeverComesUp) {
    network().Initialize("");
    network().Initialize("");
    world.StepSeconds(0.3);
    EXPECT_FALSE(network().isInitialized());
    EXPECT_EQ(world.log().Count("Second ads: no game identifier"), 1);
    // Nothing is left queued, so the network can't come up later than the 0.3 seconds waited.
    EXPECT_EQ(network().worker().pending(), 0u);
}

TEST(AdWorker, RunsJobsInTheOrderTheyFallDueAndSleepsWhenIdle) {
    AdWorker worker("test ads");
    std::mutex mutex;
    std::vector<int> ran;
    std::atomic<bool> onWorker{true};
    const auto add = [&](int n) {
        return [&, n] {
            // Once false it stays false, so a single job on a wrong thread is still seen at the
            // end.
            onWorker = onWorker && worker.OnWorkerThread();
            std::lock_guard lock(mutex);
            ran.push_back(n);
        };
    };
    // Job 3 is posted first but falls due 0.06 seconds later, after 1 and 2, which are due at once
    // and keep their posting order. Job 4 has the same delay but was posted last, so the order is
    // 1, 2, 3, 4.
    worker.Post(add(3), 0.06);
    worker.Post(add(1));
    worker.Post(add(2));
    worker.Post(add(4), 0.06);
    // The wait has a limit of 2000 sleeps of a millisecond, so a stuck worker fails the test
    // instead of hanging it. The pause after it lets the worker settle before its results and wake
    // count are read.
    for (int i = 0; i < 2000 && worker.pending() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
    }
    EXPECT_TRUE(onWorker.load());
    // A worker that polled for work would raise this count during the 100 milliseconds in which
    // nothing is posted.
    const std::uint64_t wakes = worker.wakes();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(worker.wakes(), wakes) << "an idle worker sleeps";
}

TEST(AdSettingsFile, ReadsEachValueAndKeepsTheDefaultOfAWrongOne) {
    testing_support::TempDir dir;
    std::ofstream(dir.path() / "build.json") << R"({"scenes": []})";
    // Two values have the wrong type, a text for endCardSeconds and a number for bannerId. Each
    // costs one log line and keeps its default, while the values beside them are still read.
    std::ofstream(dir.path() / "settings.json") << R"({"ads": {
        "videoSeconds": 3, "endCardSeconds": "long",
        "primary": {"rewardedId": "r", "bannerId": 7, "rewarded": {"loadSeconds": 0.1, "fill": false}},
        "second": {"gameId": "1234567", "interstitial": {"showFails": true}}}})";
    BufferLogSink log;
    Debug::AddSink(&log);
    const AdSettings s = AdSettings::Read(ContentPaths(dir.path(), {}));
    // The sink is a local object, so it is taken out again as soon as the reading is done.
    Debug::RemoveSink(&log);
    EXPECT_EQ(s.videoSeconds, 3.0f);
    // Compared with a default-made AdSettings and not with a number, so the default can change
    // without breaking this test.
    EXPECT_EQ(s.endCardSeconds, AdSettings{}.endCardSeconds);
    EXPECT_EQ(s.primary.rewardedId, "r");
    EXPECT_EQ(s.primary.bannerId, "");
    EXPECT_FLOAT_EQ(s.primary.rewarded.loadSeconds, 0.1f);
    EXPECT_FALSE(s.primary.rewarded.fill);
    // "fill" was switched off for the rewarded ad alone; the interstitial, which the file doesn't
    // mention here, keeps its default.
    EXPECT_TRUE(s.primary.interstitial.fill);
    EXPECT_EQ(s.second.gameId, "1234567");
    EXPECT_TRUE(s.second.interstitial.showFails);
    EXPECT_EQ(log.Count("Ad settings: "), 2);
    EXPECT_TRUE(log.Contains("ads.endCardSeconds is not a number of seconds"));
    EXPECT_TRUE(log.Contains("ads.primary.bannerId is not a text"));
}

TEST(AdSettingsFile, TheProjectsSettingsNameEveryIdentifier) {
    // Reads the project's real content folder, so an identifier removed from the shipped settings
    // fails here.
    const AdSettings s = AdSettings::Read(ContentPaths(TestWorld::ProjectContent(), {}));
    for (const std::string* id :
         {&s.primary.bannerId, &s.primary.interstitialId, &s.primary.rewardedId, &s.second.rewardedPlacement,
          &s.second.interstitialPlacement, &s.second.bannerPlacement}) {
        EXPECT_FALSE(id->empty());
    }
    EXPECT_EQ(s.second.gameId.size(), 7u);
    EXPECT_EQ(s.second.bannerPlacement, "bannerPlacement");
}

}  // namespace
