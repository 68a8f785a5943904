#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <string>

#include "engine/services/ads/AdSettings.h"
#include "engine/services/ads/AdWorker.h"
#include "engine/services/ads/SecondAdNetwork.h"

namespace engine {

class AdScreen;

// The second network as software of our own: initialising and loading each placement take the
// settings' time on the network's thread (a placement fills or not as the settings say, and loads
// again after each show); shows go to the ad screen and answer on the main thread when they close.
// Every request, load, show, close and reward is one log line ("Second ads: ...").
class SimulatedSecondNetwork final : public SecondAdNetwork {
public:
    SimulatedSecondNetwork(const AdSettings& settings, AdScreen& screen);
    ~SimulatedSecondNetwork() override;

    void Initialize(const std::string& gameId) override;
    bool isInitialized() const override { return initialized_.load(); }
    bool IsReady(const std::string& placementId) const override;
    void Show(const std::string& placementId) override;
    void Show(const std::string& placementId, const ShowOptions& options) override;
    void SetBannerPosition(BannerPosition position) override;
    void ShowBanner(const std::string& placementId) override;
    void HideBanner() override;
    bool bannerShown() const override { return bannerShown_; }

    AdWorker& worker() { return worker_; }

private:
    struct Placement {
        std::string id;  // set before the first load, then fixed
        bool rewarded = false;
        std::atomic<bool> ready{false};
        std::atomic<bool> loading{false};
    };

    void Request(Placement& placement);  // main thread
    Placement* Find(const std::string& placementId);
    const Placement* Find(const std::string& placementId) const;
    const AdSettings::Format& FormatOf(const Placement& placement) const;

    const AdSettings& settings_;
    AdScreen& screen_;
    std::atomic<bool> initialized_{false};
    bool initialising_ = false;
    bool gameIdMissingLogged_ = false;
    std::string bannerPlacement_;
    BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
    bool bannerShown_ = false;
    int shows_ = 0;
    std::array<Placement, 2> placements_;  // rewarded, interstitial
    AdWorker worker_;                      // last: stopped first
};

}  // namespace engine
