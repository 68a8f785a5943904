// The simulated primary ad network: loads answered on its own thread, full-screen ads that hold the
// engine, rewards earned only by watching to the end, and the log lines of each step.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/services/ads/AdScreen.h"
#include "engine/services/ads/AdSettings.h"
#include "engine/services/ads/BannerView.h"
#include "engine/services/ads/InterstitialAd.h"
#include "engine/services/ads/RewardedAd.h"
#include "engine/services/ads/SimulatedPrimaryNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// What an ad's handlers heard, from whichever thread raised them.
class Heard {
public:
    // The event and its thread go in under one lock, so entry i of one list always belongs to
    // entry i of the other, even while the network's thread adds and the test reads.
    void Add(std::string event) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
        threads_.push_back(std::this_thread::get_id());
    }
    // Returns a copy, so the test can compare or loop over it while handlers go on adding from
    // another thread.
    std::vector<std::string> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    // Searches the copy from events() and takes no lock itself: the mutex is not recursive, so
    // locking here as well would deadlock.
    bool Has(const std::string& event) const {
        const auto all = events();
        return std::find(all.begin(), all.end(), event) != all.end();
    }
    std::vector<std::thread::id> threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
    std::vector<std::thread::id> threads_;
};

// Records each event of a rewarded ad as one text. The handlers keep a reference to heard, so it
// must outlive them; the tests declare it before the ad and call ClearHandlers before they end.
void Listen(RewardedAd& ad, Heard& heard) {
    ad.OnAdLoaded += [&](PrimaryAd&, const AdEventArgs&) { heard.Add("loaded"); };
    ad.OnAdFailedToLoad += [&](PrimaryAd&, const AdError& e) { heard.Add("failed to load: " + e.message); };
    ad.OnAdOpening += [&](PrimaryAd&, const AdEventArgs&) { heard.Add("opening"); };
    ad.OnAdFailedToShow += [&](PrimaryAd&, const AdError& e) { heard.Add("failed to show: " + e.message); };
    ad.OnUserEarnedReward += [&](PrimaryAd&, const Reward& r) {
        // The cast drops any fraction, so the fixture's reward of 10 coins reads "reward coins
        // 10".
        heard.Add("reward " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
    };
    ad.OnAdClosed += [&](PrimaryAd&, const AdEventArgs&) { heard.Add("closed"); };
}

class PrimaryNetwork : public ::testing::Test {
protected:
    // Times are short to keep the tests quick, but other code leans on them: a video with its end
    // card is 0.5 + 0.25 = 0.75 seconds, less than the one second stepped after an early close,
    // and the interstitial's 0.5 seconds is what its run-out case steps. Change them together.
    PrimaryNetwork() {
        AdSettings& s = world.runtime().adSettings();
        s.primary.rewardedId = "unit-rewarded";
        s.primary.interstitialId = "unit-interstitial";
        s.primary.bannerId = "unit-banner";
        s.primary.rewarded.loadSeconds = 0.05f;
        s.primary.interstitial.loadSeconds = 0.05f;
        s.primary.banner.loadSeconds = 0.05f;
        s.videoSeconds = 0.5f;
        s.endCardSeconds = 0.25f;
        s.interstitialSeconds = 0.5f;
        s.primary.rewardType = "coins";
        s.primary.rewardAmount = 10;
    }
    SimulatedPrimaryNetwork& network() { return world.runtime().primaryAds(); }
    AdScreen& screen() { return world.runtime().adScreen(); }
    AdSettings& settings() { return world.runtime().adSettings(); }

    // A loaded video, shown from its own loaded handler as the game does.
    std::shared_ptr<RewardedAd> ShownVideo(Heard& heard) {
        auto ad = network().CreateRewardedAd(settings().primary.rewardedId);
        // Listening comes before the handler that shows the ad, so that "loaded" is recorded ahead
        // of whatever Show() sets off.
        Listen(*ad, heard);
        // The handler takes the ad from its sender instead of capturing the shared pointer, which
        // would make the ad own itself through its own handler. The cast holds because this
        // handler is added to a RewardedAd.
        ad->OnAdLoaded += [](PrimaryAd& sender, const AdEventArgs&) { static_cast<RewardedAd&>(sender).Show(); };
        ad->LoadAd(AdRequest{});
        // An ASSERT macro returns without a value and so can't be used in a function that returns
        // the ad; on failure the test goes on from here.
        EXPECT_TRUE(world.StepUntil([&] { return screen().showing(); }));
        return ad;
    }
    // A tap is two frames, one with the finger down and one with it lifted. It leaves no touches
    // behind for the steps that follow.
    void TapClose() {
        const Rect close = screen().CloseButton();
        ScriptedInput::SetTouches({{1, close.center()}});
        world.Step();
        ScriptedInput::SetTouches({});
        world.Step();
    }

    TestWorld world;
};

TEST_F(PrimaryNetwork, AVideoWatchedToTheEndEarnsItsRewardThenClosesOnTheNetworksThread) {
    Heard heard;
    auto ad = ShownVideo(heard);
    EXPECT_EQ(screen().showingKind(), AdShow::Kind::RewardedVideo);
    EXPECT_TRUE(world.engine().held());
    // "closed" is the last event expected, so once it is heard the whole list can be compared at
    // once.
    ASSERT_TRUE(world.StepUntil([&] { return heard.Has("closed"); }));
    EXPECT_EQ(heard.events(), (std::vector<std::string>{"loaded", "opening", "reward coins 10", "closed"}));
    for (std::thread::id thread : heard.threads()) {
        EXPECT_NE(thread, std::this_thread::get_id()) << "raised on the network's own thread";
    }
    EXPECT_FALSE(world.engine().held());
    // Closing does not take the ad back to an earlier state: a shown ad stays Shown.
    EXPECT_EQ(ad->state(), PrimaryAd::State::Shown);
    for (const char* line : {"Primary ads: request for rewarded video 'unit-rewarded'", "' (#1) loaded",
                             "Primary ads: showing", "earned its reward: 10 coins", "' (#1) closed"}) {
        // Each line must appear exactly once, so a step logged twice fails too. The number #1
        // holds because this is the first ad made in a fresh world.
        EXPECT_EQ(world.log().Count(line), 1) << line;
    }
    ad->ClearHandlers();
}

TEST_F(PrimaryNetwork, ClosingAVideoBeforeItsEndEarnsNothing) {
    Heard heard;
    auto ad = ShownVideo(heard);
    // Three frames leave the 0.5 second video well short of its end, which the next line confirms
    // before the close button is tapped.
    world.Step(3);
    EXPECT_GT(screen().remainingSeconds(), 0.0f);
    TapClose();
    ASSERT_TRUE(world.StepUntil([&] { return heard.Has("closed"); }));
    // Stepping on past the 0.75 seconds the video and end card would have taken gives a late
    // reward the chance to show itself before the list is compared.
    world.StepSeconds(1.0);
    EXPECT_EQ(heard.events(), (std::vector<std::string>{"loaded", "opening", "closed"}));
    EXPECT_EQ(world.log().Count("earned its reward"), 0);
    EXPECT_FALSE(screen().showing());
    ad->ClearHandlers();
}

TEST_F(PrimaryNetwork, AHeldEngineStepsNoGameFramePausesSoundAndKeepsTheTimeScale) {
    // A scale other than 1 tells a kept time scale from one that was set to zero for the ad or
    // reset to the default after it.
    Time::SetTimeScale(0.5f);
    Heard heard;
    auto ad = network().CreateRewardedAd("unit-rewarded");
    Listen(*ad, heard);
    ad->LoadAd(AdRequest{});
    // The ad is shown from the test and not from its loaded handler, so the frame in which it
    // comes up is known and the frames after it can be counted exactly.
    ASSERT_TRUE(world.StepUntil([&] { return heard.Has("loaded"); }));
    ad->Show();
    world.Step();  // taken up at the end of this frame
    ASSERT_TRUE(screen().showing());
    // Both values are read once the ad is up; from here on, any change to them means a game frame
    // ran behind it.
    const std::int64_t frame = Time::frameCount();
    const float time = Time::time();
    world.Step(10);
    EXPECT_EQ(Time::frameCount(), frame);
    EXPECT_EQ(Time::time(), time);
    EXPECT_TRUE(world.runtime().audio().held());
    EXPECT_EQ(Time::timeScale(), 0.5f);
    // The ad's own clock runs while game time stands still, and at full speed: ten frames count as
    // ten frame deltas, not as five under the time scale of 0.5.
    EXPECT_NEAR(screen().shownSeconds(), 10 * world.frameDelta(), 1e-4);
    TapClose();
    // One more frame after the tap, so that a game frame has surely run when the counter is
    // compared.
    world.Step();
    EXPECT_GT(Time::frameCount(), frame);
    EXPECT_FALSE(world.runtime().audio().held());
    EXPECT_EQ(Time::timeScale(), 0.5f);
    ad->ClearHandlers();
}

// Each case sets what fails, loads an ad that shows itself when loaded, and compares the events
// heard. The cases share one world and one log, so each line counted must be text that no other
// case logs.
TEST_F(PrimaryNetwork, FailuresAreScriptedBySettings) {
    struct Case {
        const char* name;
        std::string unit;
        bool fill;
        bool showFails;
        std::vector<std::string> heard;
        const char* line;
    };
    const Case cases[] = {
        {"no fill", "unit-rewarded", false, false, {"failed to load: No fill"}, "failed to load: No fill"},
        {"no identifier",
         "",
         true,
         false,
         {"failed to load: No ad-unit identifier"},
         "no ad-unit identifier for the rewarded video"},
        {"show fails",
         "unit-rewarded",
         true,
         true,
         {"loaded", "failed to show: The ad could not be presented"},
         "failed to show"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both switches are set in each case, so nothing carries over from the case before.
        settings().primary.rewarded.fill = c.fill;
        settings().primary.rewarded.showFails = c.showFails;
        Heard heard;
        auto ad = network().CreateRewardedAd(c.unit);
        Listen(*ad, heard);
        ad->OnAdLoaded += [](PrimaryAd& sender, const AdEventArgs&) { static_cast<RewardedAd&>(sender).Show(); };
        ad->LoadAd(AdRequest{});
        // Waits for the number of events, not their text, so that a wrong event is reported by the
        // comparison below instead of as a timeout. The further 0.2 seconds catch an event too
        // many.
        ASSERT_TRUE(world.StepUntil([&] { return heard.events().size() == c.heard.size(); }));
        world.StepSeconds(0.2);
        EXPECT_EQ(heard.events(), c.heard);
        EXPECT_EQ(world.log().Count(c.line), 1);
        EXPECT_FALSE(screen().showing());
        ad->ClearHandlers();
    }
    // A second request with no identifier logs nothing more about it.
    auto again = network().CreateRewardedAd("");
    again->LoadAd(AdRequest{});
    world.StepSeconds(0.2);
    // Still one line, the one from the "no identifier" case above.
    EXPECT_EQ(world.log().Count("no ad-unit identifier"), 1);
}

// The count of ignored shows runs through the whole test: one before any load and one while
// loading make two, and one after Destroy makes three.
TEST_F(PrimaryNetwork, AShowOfAnAdThatHasNotLoadedIsOneLineAndNothingShown) {
    auto ad = network().CreateInterstitial("unit-interstitial");
    ad->Show();
    ad->LoadAd(AdRequest{});
    ad->Show();  // still loading
    world.Step(2);
    EXPECT_FALSE(screen().showing());
    EXPECT_EQ(world.log().Count("is not loaded; show ignored"), 2);
    ASSERT_TRUE(world.StepUntil([&] { return ad->IsLoaded(); }));
    // The ad had loaded by now, so it is Destroy that makes the next show ignored.
    ad->Destroy();
    ad->Show();
    world.Step();
    EXPECT_FALSE(screen().showing());
    EXPECT_EQ(world.log().Count("is not loaded; show ignored"), 3);
}

TEST_F(PrimaryNetwork, AnInterstitialClosesItselfAfterItsTimeOrAtItsCloseButton) {
    for (const bool tap : {false, true}) {
        SCOPED_TRACE(tap ? "closed" : "run out");
        auto ad = network().CreateInterstitial("unit-interstitial");
        // Atomic because the handler raises it on the network's thread while the test polls it.
        std::atomic<int> closed{0};
        ad->OnAdClosed += [&](PrimaryAd&, const AdEventArgs&) { ++closed; };
        ad->OnAdLoaded += [](PrimaryAd& sender, const AdEventArgs&) { static_cast<InterstitialAd&>(sender).Show(); };
        ad->LoadAd(AdRequest{});
        ASSERT_TRUE(world.StepUntil([&] { return screen().showing(); }));
        EXPECT_EQ(screen().showingKind(), AdShow::Kind::Interstitial);
        const std::int64_t frame = Time::frameCount();
        if (tap) {
            TapClose();
        } else {
            // Exactly the fixture's interstitialSeconds, so the ad must be gone with no further
            // frame.
            world.StepSeconds(0.5);
        }
        EXPECT_FALSE(screen().showing());
        // One frame is allowed, as the game may step again once the ad has gone. Half a second of
        // game frames would be far more.
        EXPECT_LE(Time::frameCount() - frame, 1) << "no game frame ran behind the ad";
        // The screen is already clear here, but the closed event comes through the network's
        // thread and has to be waited for.
        ASSERT_TRUE(world.StepUntil([&] { return closed.load() == 1; }));
        ad->ClearHandlers();
    }
}

TEST_F(PrimaryNetwork, ALoadedBannerStaysAtTheBottomAndTakesTheFingersThatBeginOnIt) {
    auto banner = network().CreateBanner("unit-banner", AdSize::Banner, AdPosition::Bottom);
    std::atomic<int> opened{0};
    banner->OnAdOpening += [&](PrimaryAd&, const AdEventArgs&) { ++opened; };
    banner->LoadAd(AdRequest{});
    // Slot 0 is the primary network's banner and slot 1 the second network's. A slot's serial is
    // that of the banner in it, or 0 when it is empty.
    ASSERT_TRUE(world.StepUntil([&] { return screen().bannerSerial(0) == banner->serial(); }));
    world.Step();
    const Rect area = screen().BannerArea(0);
    EXPECT_LT(area.y, 5.0f) << "at the bottom edge";
    EXPECT_NEAR(area.center().x, 640.0f, 1.0f);
    EXPECT_GT(area.height, 40.0f);
    EXPECT_FALSE(world.engine().held()) << "a banner holds nothing";

    // Both fingers go down in the same frame, one on the banner and one well above it, so the
    // check shows that the banner claims its own finger and not the other.
    ScriptedInput::SetTouches({{1, area.center()}, {2, Vector2(640, 400)}});
    world.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_TRUE(Input::GetTouch(0).onInterface);
    EXPECT_FALSE(Input::GetTouch(1).onInterface);
    ScriptedInput::SetTouches({});
    world.Step();
    ASSERT_TRUE(world.StepUntil([&] { return opened.load() == 1; }));
    EXPECT_TRUE(world.log().Contains("tapped"));

    // Hide empties the slot but keeps the loaded ad: Show brings the same serial back at once,
    // with no new load and no frame between.
    banner->Hide();
    EXPECT_EQ(screen().bannerSerial(0), 0);
    banner->Show();
    EXPECT_EQ(screen().bannerSerial(0), banner->serial());
    banner->Destroy();
    EXPECT_EQ(screen().bannerSerial(0), 0);
    banner->ClearHandlers();
}

TEST_F(PrimaryNetwork, TheTapThatClosesAnAdReachesNothingBeneathIt) {
    // A button over the whole screen that switches a flag off when clicked.
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* whole = GameObject::Create("Whole", canvas->transform());
    whole->AddComponent<RectTransform>()->SetAnchors(Vector2(0, 0), Vector2(1, 1));
    whole->AddComponent<Image>();
    GameObject* flag = GameObject::Create("Flag");
    // The listener names its target, method and argument as data: a click calls SetActive(false)
    // on the flag, so the flag's state tells whether the button was reached.
    whole->AddComponent<Button>()->OnClick.AddListener({flag, {}, "SetActive", EventArgument(false)});
    auto ad = network().CreateInterstitial("unit-interstitial");
    ad->OnAdLoaded += [](PrimaryAd& sender, const AdEventArgs&) { static_cast<InterstitialAd&>(sender).Show(); };
    ad->LoadAd(AdRequest{});
    ASSERT_TRUE(world.StepUntil([&] { return screen().showing(); }));
    TapClose();
    // Two more frames, so that a click passed on late would also be seen.
    world.Step(2);
    EXPECT_FALSE(screen().showing());
    EXPECT_TRUE(flag->activeSelf()) << "the close button's tap is the ad's";
    // The same spot is tapped again with no ad up. Without this, the check above would also pass
    // if the button could never be clicked at all.
    ScriptedInput::SetTouches({{1, screen().CloseButton().center()}});
    world.Step();
    ScriptedInput::SetTouches({});
    world.Step(2);
    EXPECT_FALSE(flag->activeSelf()) << "with the ad gone the same tap is the game's";
    ad->ClearHandlers();
}

}  // namespace
