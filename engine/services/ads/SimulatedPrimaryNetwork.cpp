/*
 * Plays the part of an ad SDK. Load marks an ad Loading and posts its answer to the worker; Answer
 * settles the state and raises the event there. Show hands a loaded ad to the screen, whose
 * callbacks post the ad's events back to the worker, so handlers run on the network's thread.
 * Banners skip that path and appear as soon as they load. Queued jobs hold a shared_ptr to their
 * ad and check its state as they run, so an ad destroyed before its job runs raises nothing.
 */
#include "engine/services/ads/SimulatedPrimaryNetwork.h"

#include "engine/core/Debug.h"
#include "engine/services/ads/AdScreen.h"
#include "engine/services/ads/AdSettings.h"
#include "engine/services/ads/BannerView.h"
#include "engine/services/ads/RewardedAd.h"

namespace engine {
namespace {

// The second network uses slot 1, so each sets and clears its own banner.
constexpr int kBannerSlot = 0;

const AdSettings::Format& FormatOf(const AdSettings& settings, AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return settings.primary.banner;
        case AdFormat::Interstitial:
            return settings.primary.interstitial;
        default:
            return settings.primary.rewarded;
    }
}

// "rewarded video 'unit' (#3)": how the log lines name an ad.
struct Named {
    const PrimaryAd& ad;
};

std::ostream& operator<<(std::ostream& out, const Named& n) {
    return out << AdFormatName(n.ad.format()) << " '" << n.ad.adUnitId() << "' (#" << n.ad.serial() << ")";
}

// Queued jobs ask this as they run, not as they are posted, since the ad may be destroyed in
// between.
bool Live(const PrimaryAd& ad) { return ad.state() != PrimaryAd::State::Destroyed; }

}  // namespace

SimulatedPrimaryNetwork::SimulatedPrimaryNetwork(const AdSettings& settings, AdScreen& screen)
    : settings_(settings), screen_(screen), worker_("primary ads") {
    screen_.SetBannerTapped(kBannerSlot, [this] { TapBanner(); });
}

// The tap handler holds this, so the screen, which must outlive the network, has to let go of it
// first.
SimulatedPrimaryNetwork::~SimulatedPrimaryNetwork() { screen_.SetBannerTapped(kBannerSlot, nullptr); }

void SimulatedPrimaryNetwork::Initialize(std::function<void()> onComplete) {
    Debug::Log("Primary ads: initialising");
    worker_.Post(
        [this, done = std::move(onComplete)] {
            Debug::Log("Primary ads: initialised");
            // Set before the callback, so a handler that asks initialized() gets true. The
            // callback runs on the network's thread.
            initialized_.store(true);
            if (done) done();
        },
        settings_.primary.initSeconds);
}

void SimulatedPrimaryNetwork::LogMissing(AdFormat format) {
    std::lock_guard lock(mutex_);
    // The format's enum value is the index, so the values must stay within 0 to 2 or the array has
    // to grow.
    bool& logged = missingLogged_[static_cast<std::size_t>(format)];
    if (logged) return;
    logged = true;
    Debug::LogWarning("Primary ads: no ad-unit identifier for the ", AdFormatName(format),
                      " in content/settings.json; nothing fills");
}

void SimulatedPrimaryNetwork::Load(PrimaryAd& ad, const AdRequest&) {
    if (!Live(ad)) {
        Debug::Log("Primary ads: ", Named{ad}, " was destroyed; load ignored");
        return;
    }
    // Keeps the ad alive until its answer, even if the game drops it. The ad must already be owned
    // by a shared_ptr, or this throws.
    std::shared_ptr<PrimaryAd> self = ad.shared_from_this();
    const AdSettings::Format& format = FormatOf(settings_, ad.format());
    // Fixed at load time: changing showFails in the settings later affects this ad only after
    // another Load.
    ad.SetShowFails(format.showFails);
    if (ad.adUnitId().empty()) {
        LogMissing(ad.format());
        // Loading has to be set before the job is posted: Answer acts only on a Loading ad, so a
        // quick worker would otherwise drop the answer.
        ad.SetState(PrimaryAd::State::Loading);
        // Even this certain failure goes through the worker, so the caller gets it as an event and
        // not from inside Load.
        worker_.Post([this, self] { Answer(self, false); });
        return;
    }
    Debug::Log("Primary ads: request for ", Named{ad});
    ad.SetState(PrimaryAd::State::Loading);
    // fill is copied now, so a settings change during the wait does not alter this request.
    worker_.Post([this, self, fill = format.fill] { Answer(self, fill); }, format.loadSeconds);
}

// Only the change out of Loading lets an answer through. If Load is called twice before the first
// answer, two jobs are queued: the first moves the ad to Loaded and raises OnAdLoaded, the second
// finds it no longer Loading and returns.
void SimulatedPrimaryNetwork::Answer(const std::shared_ptr<PrimaryAd>& ad, bool fill) {
    if (!ad->MoveState(PrimaryAd::State::Loading, fill ? PrimaryAd::State::Loaded : PrimaryAd::State::FailedToLoad)) {
        return;  // destroyed, or answered already
    }
    if (!fill) {
        const char* message = ad->adUnitId().empty() ? "No ad-unit identifier" : "No fill";
        Debug::Log("Primary ads: ", Named{*ad}, " failed to load: ", message);
        ad->OnAdFailedToLoad.Raise(*ad, AdError{message});
        return;
    }
    Debug::Log("Primary ads: ", Named{*ad}, " loaded");
    // The banner goes on screen before OnAdLoaded, so a handler that hides or moves it acts on the
    // shown banner. The cast relies on each ad of Banner format being a BannerView.
    if (ad->format() == AdFormat::Banner) ShowBanner(std::static_pointer_cast<BannerView>(ad));
    ad->OnAdLoaded.Raise(*ad, AdEventArgs{});
}

// The newest loaded banner takes the slot from any earlier one. Serial 0 empties the slot, so a
// banner hidden before it loaded is recorded but not drawn. The lock covers both steps, keeping
// record and screen in step.
void SimulatedPrimaryNetwork::ShowBanner(const std::shared_ptr<BannerView>& banner) {
    std::lock_guard lock(mutex_);
    shownBanner_ = banner;
    screen_.SetBanner(kBannerSlot, banner->hidden() ? 0 : banner->serial(), banner->position() == AdPosition::Top);
}

void SimulatedPrimaryNetwork::BannerChanged(BannerView& banner) {
    Debug::Log("Primary ads: ", Named{banner}, banner.hidden() ? " hidden" : " shown");
    std::lock_guard lock(mutex_);
    // A banner still loading, or replaced by a newer one, must not touch the slot; ShowBanner
    // reads its hidden flag and position when it loads.
    if (shownBanner_.lock().get() != &banner) return;
    screen_.SetBanner(kBannerSlot, banner.hidden() ? 0 : banner.serial(), banner.position() == AdPosition::Top);
}

void SimulatedPrimaryNetwork::TapBanner() {
    std::shared_ptr<BannerView> banner;
    {
        std::lock_guard lock(mutex_);
        // The weak pointer gives null once the game has dropped the banner. The copy lets the lock
        // go before the job is posted.
        banner = shownBanner_.lock();
    }
    if (!banner || !Live(*banner)) return;
    Debug::Log("Primary ads: ", Named{*banner}, " tapped; the advertiser opens and the player comes back");
    worker_.Post([banner] {
        if (!Live(*banner)) return;
        banner->OnAdOpening.Raise(*banner, AdEventArgs{});
        banner->OnAdLeavingApplication.Raise(*banner, AdEventArgs{});
        banner->OnAdClosed.Raise(*banner, AdEventArgs{});
    });
}

void SimulatedPrimaryNetwork::Show(PrimaryAd& ad) {
    if (ad.format() == AdFormat::Banner) {
        static_cast<BannerView&>(ad).Show();
        return;
    }
    // Moving from Loaded to Showing claims the ad: a second Show while it is open finds Showing
    // and is ignored, so one load gives at most one completed show.
    if (!ad.MoveState(PrimaryAd::State::Loaded, PrimaryAd::State::Showing)) {
        Debug::Log("Primary ads: ", Named{ad}, " is not loaded; show ignored");
        return;
    }
    std::shared_ptr<PrimaryAd> self = ad.shared_from_this();
    if (ad.showFails()) {
        // Back to Loaded, so the same ad can be tried again without a new request. Only rewarded
        // ads raise an event for this; an interstitial just logs it.
        ad.SetState(PrimaryAd::State::Loaded);
        Debug::Log("Primary ads: ", Named{ad}, " failed to show: The ad could not be presented");
        if (ad.format() == AdFormat::Rewarded) {
            worker_.Post([self] {
                auto& rewarded = static_cast<RewardedAd&>(*self);
                if (Live(rewarded)) rewarded.OnAdFailedToShow.Raise(rewarded, AdError{"The ad could not be presented"});
            });
        }
        return;
    }
    Debug::Log("Primary ads: showing ", Named{ad});
    AdShow show;
    show.kind = ad.format() == AdFormat::Rewarded ? AdShow::Kind::RewardedVideo : AdShow::Kind::Interstitial;
    show.serial = ad.serial();
    show.opened = [this, self] {
        worker_.Post([self] {
            if (Live(*self)) self->OnAdOpening.Raise(*self, AdEventArgs{});
        });
    };
    show.rewarded = [this, self] {
        // Read when the reward is earned, not when the ad was loaded, then moved into the job so
        // the handler sees these values.
        Reward reward{settings_.primary.rewardType, settings_.primary.rewardAmount};
        Debug::Log("Primary ads: ", Named{*self}, " earned its reward: ", reward.amount, " ", reward.type);
        worker_.Post([self, reward = std::move(reward)] {
            auto& rewarded = static_cast<RewardedAd&>(*self);
            if (Live(rewarded)) rewarded.OnUserEarnedReward.Raise(rewarded, reward);
        });
    };
    // The flag is ignored: closing early and watching to the end both raise OnAdClosed, and the
    // reward comes through its own callback. Moving only from Showing keeps an ad destroyed while
    // open from turning back into Shown.
    show.closed = [this, self](bool) {
        self->MoveState(PrimaryAd::State::Showing, PrimaryAd::State::Shown);
        Debug::Log("Primary ads: ", Named{*self}, " closed");
        worker_.Post([self] {
            if (Live(*self)) self->OnAdClosed.Raise(*self, AdEventArgs{});
        });
    };
    screen_.Post(std::move(show));
}

void SimulatedPrimaryNetwork::Destroy(PrimaryAd& ad) {
    if (!Live(ad)) return;
    // Marked before the banner is taken down, so jobs already queued for this ad find it destroyed
    // and stay silent. A second Destroy returns above.
    ad.SetState(PrimaryAd::State::Destroyed);
    Debug::Log("Primary ads: ", Named{ad}, " destroyed");
    if (ad.format() != AdFormat::Banner) return;
    std::lock_guard lock(mutex_);
    // Destroying an old banner must leave a newer one on screen.
    if (shownBanner_.lock().get() == &ad) {
        shownBanner_.reset();
        screen_.SetBanner(kBannerSlot, 0, false);
    }
}

}  // namespace engine
