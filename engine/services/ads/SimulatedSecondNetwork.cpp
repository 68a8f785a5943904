/*
 * Runs two ad placements and a banner by identifier. Initialize fixes the identifiers and posts
 * the start-up and first loads to the worker, whose jobs set the atomic flags that IsReady and
 * Show read. Show uses up a ready placement and passes the ad to the screen; its closing requests
 * the next load and then reports the result. The banner has no load of its own: it needs only an
 * initialised network and the right identifier. Its fields and the start-up flags are plain
 * members, kept to the main thread.
 */
#include "engine/services/ads/SimulatedSecondNetwork.h"

#include "engine/core/Debug.h"
#include "engine/services/ads/AdScreen.h"

namespace engine {
namespace {

constexpr int kBannerSlot = 1;
constexpr int kBannerSerial = 6;  // picks the banner's advertiser, another than the primary's first

// The screen knows only top or not top, so Center is drawn where the bottom positions are, and
// left and right make no difference.
bool AtTop(SecondAdNetwork::BannerPosition p) {
    using P = SecondAdNetwork::BannerPosition;
    return p == P::TopLeft || p == P::TopCenter || p == P::TopRight;
}

}  // namespace

SimulatedSecondNetwork::SimulatedSecondNetwork(const AdSettings& settings, AdScreen& screen)
    : settings_(settings), screen_(screen), worker_("second ads") {
    // Index 0 is rewarded and index 1 stays interstitial by default; Initialize hands out
    // identifiers by the same indices.
    placements_[0].rewarded = true;
    screen_.SetBannerTapped(kBannerSlot, [] { Debug::Log("Second ads: banner tapped"); });
}

SimulatedSecondNetwork::~SimulatedSecondNetwork() { screen_.SetBannerTapped(kBannerSlot, nullptr); }

void SimulatedSecondNetwork::Initialize(const std::string& gameId) {
    if (initialising_) return;  // once per run, as the SDK does
    // initialising_ is still false here, so a later call with an identifier can start the network;
    // only the warning is limited to once.
    if (gameId.empty()) {
        if (!gameIdMissingLogged_) {
            gameIdMissingLogged_ = true;
            Debug::LogWarning(
                "Second ads: no game identifier in content/settings.json; the network stays "
                "uninitialised and nothing fills");
        }
        return;
    }
    initialising_ = true;
    Debug::Log("Second ads: initialising for game '", gameId, "'");
    const AdSettings::Second& s = settings_.second;
    // Identifiers must be in place before any job is posted, because the jobs read them on the
    // worker's thread without a lock.
    placements_[0].id = s.rewardedPlacement;
    placements_[1].id = s.interstitialPlacement;
    bannerPlacement_ = s.bannerPlacement;
    for (const Placement& p : placements_) {
        if (p.id.empty()) {
            Debug::LogWarning("Second ads: no ", p.rewarded ? "rewarded" : "interstitial",
                              " placement identifier in content/settings.json; nothing fills");
        }
    }
    if (bannerPlacement_.empty()) {
        Debug::LogWarning("Second ads: no banner placement identifier in content/settings.json; no banner shows");
    }
    worker_.Post(
        [this] {
            Debug::Log("Second ads: initialised");
            initialized_.store(true);
        },
        s.initSeconds);
    // Placements load once the network is up, after the same wait.
    for (Placement& p : placements_) {
        if (!p.id.empty()) {
            p.loading.store(true);
            Debug::Log("Second ads: request for placement '", p.id, "'");
            // The job keeps a reference into placements_, which stays valid because the array
            // never moves and worker_ is stopped before it is destroyed.
            worker_.Post(
                [&p, fill = FormatOf(p).fill] {
                    Debug::Log("Second ads: placement '", p.id, "' ", fill ? "loaded" : "failed to load: No fill");
                    p.loading.store(false);
                    p.ready.store(fill);
                },
                static_cast<double>(s.initSeconds) + FormatOf(p).loadSeconds);
        }
    }
}

// Looks the settings up at each call, so a change to fill or loadSeconds counts from the next
// request, and one to showFails from the next Show, even for an ad already loaded.
const AdSettings::Format& SimulatedSecondNetwork::FormatOf(const Placement& placement) const {
    return placement.rewarded ? settings_.second.rewarded : settings_.second.interstitial;
}

SimulatedSecondNetwork::Placement* SimulatedSecondNetwork::Find(const std::string& placementId) {
    for (Placement& p : placements_) {
        // Placements without an identifier hold "", so an empty argument must not match them;
        // before Initialize nothing is found. If both share one identifier, the rewarded one wins,
        // being first.
        if (!placementId.empty() && p.id == placementId) return &p;
    }
    return nullptr;
}

const SimulatedSecondNetwork::Placement* SimulatedSecondNetwork::Find(const std::string& placementId) const {
    return const_cast<SimulatedSecondNetwork*>(this)->Find(placementId);
}

bool SimulatedSecondNetwork::IsReady(const std::string& placementId) const {
    const Placement* p = Find(placementId);
    return initialized_.load() && p && p->ready.load();
}

void SimulatedSecondNetwork::Request(Placement& placement) {
    // The exchange tests and sets in one step: if a load is already under way, this call adds no
    // second one.
    if (placement.loading.exchange(true)) return;
    Debug::Log("Second ads: request for placement '", placement.id, "'");
    worker_.Post(
        [&placement, fill = FormatOf(placement).fill] {
            Debug::Log("Second ads: placement '", placement.id, "' ", fill ? "loaded" : "failed to load: No fill");
            placement.loading.store(false);
            placement.ready.store(fill);
        },
        FormatOf(placement).loadSeconds);
}

void SimulatedSecondNetwork::Show(const std::string& placementId) { Show(placementId, ShowOptions{}); }

// A refused show calls the callback with Failed before Show returns; a shown ad calls it later,
// when it closes. The checks run in order, so an uninitialised network is reported before an
// unknown placement.
void SimulatedSecondNetwork::Show(const std::string& placementId, const ShowOptions& options) {
    Placement* p = Find(placementId);
    const auto fail = [&](const char* why) {
        Debug::Log("Second ads: placement '", placementId, "' not shown: ", why);
        if (options.resultCallback) options.resultCallback(ShowResult::Failed);
    };
    if (!initialized_.load()) return fail("the network is not initialised");
    if (!p) return fail("no such placement");
    if (!p->ready.load()) return fail("not ready");
    // ready stays true here, so the placement can be tried again without a new load.
    if (FormatOf(*p).showFails) return fail("the ad could not be presented");
    // Cleared before the ad is posted, so a second Show while it is open fails as not ready.
    p->ready.store(false);
    Debug::Log("Second ads: showing placement '", placementId, "'");
    AdShow show;
    show.kind = p->rewarded ? AdShow::Kind::RewardedVideo : AdShow::Kind::Interstitial;
    // The first show gets 101, the second 102.
    show.serial = 100 + ++shows_;
    if (p->rewarded) show.rewarded = [p] { Debug::Log("Second ads: placement '", p->id, "' watched to the end"); };
    // The callback is copied because options may be gone by the time the ad closes.
    show.closed = [this, p, callback = options.resultCallback](bool finished) {
        const ShowResult result = finished ? ShowResult::Finished : ShowResult::Skipped;
        Debug::Log("Second ads: placement '", p->id, "' closed: ", ResultName(result));
        // Requested before the callback, so the next load is already under way if the handler asks
        // for another ad.
        Request(*p);
        if (callback) callback(result);
    };
    screen_.Post(std::move(show));
}

void SimulatedSecondNetwork::SetBannerPosition(BannerPosition position) {
    // Kept even while no banner shows; the next ShowBanner uses it.
    bannerPosition_ = position;
    if (bannerShown_) screen_.SetBanner(kBannerSlot, kBannerSerial, AtTop(bannerPosition_));
}

void SimulatedSecondNetwork::ShowBanner(const std::string& placementId) {
    if (!initialized_.load()) {
        Debug::Log("Second ads: banner '", placementId, "' not shown: the network is not initialised");
        return;
    }
    // The empty check matters when no banner is configured: bannerPlacement_ is then "" and would
    // equal an empty argument.
    if (placementId.empty() || placementId != bannerPlacement_) {
        Debug::Log("Second ads: banner '", placementId, "' not shown: no such placement");
        return;
    }
    Debug::Log("Second ads: showing banner '", placementId, "'");
    bannerShown_ = true;
    screen_.SetBanner(kBannerSlot, kBannerSerial, AtTop(bannerPosition_));
}

void SimulatedSecondNetwork::HideBanner() {
    Debug::Log("Second ads: banner hidden");
    bannerShown_ = false;
    // Serial 0 empties the slot; bannerPosition_ is kept for the next ShowBanner.
    screen_.SetBanner(kBannerSlot, 0, false);
}

}  // namespace engine
