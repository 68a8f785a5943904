#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "engine/services/ads/AdValues.h"

namespace engine {

class BannerView;
class InterstitialAd;
class PrimaryAd;
class RewardedAd;

// The primary ad network, as a phone's ad SDK offers it: initialise once, then banner, interstitial
// and rewarded-video objects for ad-unit identifiers, each loaded with a request and raising its
// events on the network's own thread. The run's network is PrimaryAdNetwork::Current().
class PrimaryAdNetwork {
public:
    virtual ~PrimaryAdNetwork();

    static PrimaryAdNetwork* Current() { return current_; }  // nullptr outside a run
    static void Use(PrimaryAdNetwork* network) { current_ = network; }

    // Main thread. The completion runs on the network's thread.
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual bool initialized() const = 0;
    std::shared_ptr<BannerView> CreateBanner(std::string adUnitId, AdSize size, AdPosition position);
    std::shared_ptr<InterstitialAd> CreateInterstitial(std::string adUnitId);
    std::shared_ptr<RewardedAd> CreateRewardedAd(std::string adUnitId);
    int adsMade() const { return made_.load(); }

    // What the ad objects ask of their network: Load, Destroy and BannerChanged on the main thread,
    // Show from any thread (handlers show from the network's own).
    virtual void Load(PrimaryAd& ad, const AdRequest& request) = 0;
    virtual void Show(PrimaryAd& ad) = 0;
    virtual void Destroy(PrimaryAd& ad) = 0;
    virtual void BannerChanged(BannerView& banner) = 0;

private:
    static inline PrimaryAdNetwork* current_ = nullptr;
    std::atomic<int> made_{0};
};

}  // namespace engine
