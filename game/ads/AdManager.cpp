/*
 * Passes requests to whichever second network is current, which may be none. Awake fills the empty
 * placement names and initialises the network, then Start deals with the banner. A rewarded show
 * parks the caller's action in RewardPlayer; the network's result comes back later through
 * RewardedCallbacks, which runs the action for a finished video alone.
 */
#include "game/ads/AdManager.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/Describe.h"
#include "engine/services/ads/AdSettings.h"

using namespace engine;

namespace game {

namespace {

SecondAdNetwork* Network() { return SecondAdNetwork::Current(); }

const char* Initialised() {
    SecondAdNetwork* network = Network();
    return network && network->isInitialized() ? "True" : "False";
}

}  // namespace

void AdManager::Describe(TypeInfo<AdManager>& t) {
    t.Field("rewardedID", &AdManager::rewardedID)
        .Field("interstitialID", &AdManager::interstitialID)
        .Field("surfacingId", &AdManager::surfacingId)
        .Method("ShowInterstitial", &AdManager::ShowInterstitial);
}

AdManager* AdManager::Instance() {
    if (!instance) instance = FindObjectOfType<AdManager>();
    return instance.get();
}

void AdManager::Awake() {
    const AdSettings* settings = AdSettings::Current();
    if (settings) {
        // A name set in the scene wins; the build's setting fills only an empty one.
        if (rewardedID.empty()) rewardedID = settings->second.rewardedPlacement;
        if (interstitialID.empty()) interstitialID = settings->second.interstitialPlacement;
    }
    // Without settings the network is still initialised, with an empty game id.
    if (SecondAdNetwork* network = Network()) network->Initialize(settings ? settings->second.gameId : std::string());
}

void AdManager::Start() {
    // The first scene needs a routine because the network may still be starting; the others can
    // hide the banner at once.
    if (SceneManager::GetActiveScene().buildIndex == 0) {
        StartRoutine(ShowBannerWhenInitialized());
    } else if (SecondAdNetwork* network = Network()) {
        network->HideBanner();
    }
}

Routine AdManager::ShowBannerWhenInitialized() {
    // This pointer is kept across the waits, so the network must outlive the routine. The wait has
    // no limit: it looks again every half second until the network is up.
    SecondAdNetwork* network = Network();
    if (!network) co_return;
    network->SetBannerPosition(SecondAdNetwork::BannerPosition::BottomCenter);
    while (!network->isInitialized()) co_await Wait(0.5f);
    network->ShowBanner(surfacingId);
}

bool AdManager::RewardedAvailable() const {
    SecondAdNetwork* network = Network();
    return network && network->IsReady(rewardedID);
}

bool AdManager::InterstitialAvailable() const {
    SecondAdNetwork* network = Network();
    return network && network->IsReady(interstitialID);
}

void AdManager::ShowRewardedVideoAd(std::function<void()> OnComplete) {
    Debug::Log("Ads: Initialized? ", Initialised());
    // When nothing is ready, OnComplete is dropped uncalled and an earlier RewardPlayer stays as
    // it was.
    if (!RewardedAvailable()) return;
    SecondAdNetwork::ShowOptions options;
    // The result comes when the ad closes; the manager may have gone with its scene by then.
    options.resultCallback = [self = Ref<AdManager>(this)](SecondAdNetwork::ShowResult result) {
        if (AdManager* manager = self.get()) manager->RewardedCallbacks(result);
    };
    // Stored before Show, so the result finds the action however soon it arrives.
    RewardPlayer = std::move(OnComplete);
    Network()->Show(rewardedID, options);
}

void AdManager::RewardedCallbacks(SecondAdNetwork::ShowResult result) {
    switch (result) {
        case SecondAdNetwork::ShowResult::Failed:
            Debug::Log("Ads: Rewarded Video failed to be shown");
            break;
        case SecondAdNetwork::ShowResult::Skipped:
            Debug::Log("Ads: Rewarded Video Skipped");
            break;
        case SecondAdNetwork::ShowResult::Finished: {
            Debug::Log("Ads: Rewarded Video Completed");
            // Moved out and cleared before the call: the action may itself ask for another video,
            // and clearing afterwards would wipe the new action. It also runs at most once per
            // show.
            std::function<void()> action = std::move(RewardPlayer);
            RewardPlayer = nullptr;
            if (action) action();
            break;
        }
    }
}

void AdManager::ShowInterstitial() {
    Debug::Log("Ads: Initialized? ", Initialised());
    // InterstitialAvailable is false when there is no network, which is what lets Network() be
    // dereferenced here.
    if (InterstitialAvailable()) Network()->Show(interstitialID);
}

}  // namespace game
