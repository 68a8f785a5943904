#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/services/ads/AdValues.h"

namespace engine {
class BannerView;
class InterstitialAd;
class PrimaryAd;
class RewardedAd;
}  // namespace engine

namespace game {

// The primary ad network's manager: lives in the menu scene and, the first one to wake, survives every
// later load. It keeps one banner at the bottom for the run, requests an interstitial at each game over
// and shows it once loaded, and plays a rewarded video whenever the menu asks, turning an earned reward
// into grant flags the menu picks up on its frames. The handlers run on the network's thread, so they
// touch only atomics, the log and the network's own show; the ad objects are atomic for that reason.
class GoogleAdManager final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<GoogleAdManager>& t);

    template <class T>
    using Atomic = std::atomic<std::shared_ptr<T>>;

    static GoogleAdManager* Instance() { return engine::SingleInstance<GoogleAdManager>::Get(); }
    Atomic<engine::BannerView> bannerView;
    Atomic<engine::InterstitialAd> interstitial;
    Atomic<engine::RewardedAd> rewardedAd;  // empty only before the manager starts
    std::shared_ptr<engine::RewardedAd> gameOverRewardedAd;
    std::shared_ptr<engine::RewardedAd> extraCoinsRewardedAd;
    std::string AdId_Banner;  // empty in the scene: the build's setting
    std::string AdId_Interstitial;
    std::string AdId_RewardedVideo;
    engine::Ref<engine::GameObject> TestReward;
    std::atomic<bool> RV_t1PlaneTwo{false};
    std::atomic<bool> RV_t1PlaneThree{false};
    std::atomic<bool> RV_t2PlaneTwo{false};
    std::atomic<bool> RV_t2PlaneThree{false};
    std::atomic<bool> RV_t3PlaneTwo{false};
    std::atomic<bool> RV_t3PlaneThree{false};
    std::atomic<bool> RV_t4PlaneTwo{false};
    std::atomic<bool> RV_t4PlaneThree{false};
    bool give_Upgrade = false;
    bool give_Revive = false;
    std::atomic<bool> reward_t1_PlaneTwo{false};
    std::atomic<bool> reward_t1_PlaneThree{false};
    std::atomic<bool> reward_t2_PlaneTwo{false};
    std::atomic<bool> reward_t2_PlaneThree{false};
    std::atomic<bool> reward_t3_PlaneTwo{false};
    std::atomic<bool> reward_t3_PlaneThree{false};
    std::atomic<bool> reward_t4_PlaneTwo{false};
    std::atomic<bool> reward_t4_PlaneThree{false};

    // Callbacks
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Rewarded videos
    void UserChoseRewardedAd();
    void RequestRewardedAd();
    std::shared_ptr<engine::RewardedAd> CreateAndLoadRewardedAd(const std::string& adUnitId);
    void CreateAndLoadRewardedAd();

    // Banner and interstitial
    void RequestBanner();
    void RequestInterstitial();
    void ShowInterstitial();  // the game over's: a fresh interstitial, shown once it has loaded

    // Handlers, on the network's thread
    void HandleRewardedAdLoaded(engine::PrimaryAd& sender, const engine::AdEventArgs& args);
    void HandleRewardedAdFailedToLoad(engine::PrimaryAd& sender, const engine::AdError& args);
    void HandleRewardedAdOpening(engine::PrimaryAd& sender, const engine::AdEventArgs& args);
    void HandleRewardedAdFailedToShow(engine::PrimaryAd& sender, const engine::AdError& args);
    void HandleRewardedAdClosed(engine::PrimaryAd& sender, const engine::AdEventArgs& args);
    void HandleUserEarnedReward(engine::PrimaryAd& sender, const engine::Reward& args);
    void HandleOnAdLoaded(engine::PrimaryAd& sender, const engine::AdEventArgs& args);
    void HandleOnAdFailedToLoad(engine::PrimaryAd& sender, const engine::AdError& args);
    void HandleOnAdOpened(engine::PrimaryAd& sender, const engine::AdEventArgs& args);
    void HandleOnAdClosed(engine::PrimaryAd& sender, const engine::AdEventArgs& args);
    void HandleOnAdLeavingApplication(engine::PrimaryAd& sender, const engine::AdEventArgs& args);

private:
    void SubscribeRewarded(engine::RewardedAd& ad);
    void SubscribeBannerHandlers(engine::PrimaryAd& ad);
    void Subscribed(const std::shared_ptr<engine::PrimaryAd>& ad);

    // Every ad given handlers, so that none runs once the manager has gone.
    std::vector<std::weak_ptr<engine::PrimaryAd>> subscribed_;
};

}  // namespace game
