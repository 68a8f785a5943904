#pragma once

#include <array>
#include <memory>
#include <mutex>

#include "engine/services/ads/AdWorker.h"
#include "engine/services/ads/PrimaryAdNetwork.h"

namespace engine {

class AdScreen;
struct AdSettings;

// The primary network as software of our own: loads take the settings' time on the network's thread
// and fill or not as the settings say; shows go to the ad screen; every request, load, show, close and
// reward is one log line ("Primary ads: ..."). Settings are read on the main thread when a request is
// made, so a test that changes them scripts the requests that follow.
class SimulatedPrimaryNetwork final : public PrimaryAdNetwork {
public:
    SimulatedPrimaryNetwork(const AdSettings& settings, AdScreen& screen);
    ~SimulatedPrimaryNetwork() override;

    void Initialize(std::function<void()> onComplete) override;
    bool initialized() const override { return initialized_.load(); }

    void Load(PrimaryAd& ad, const AdRequest& request) override;
    void Show(PrimaryAd& ad) override;
    void Destroy(PrimaryAd& ad) override;
    void BannerChanged(BannerView& banner) override;

    AdWorker& worker() { return worker_; }

private:
    void Answer(const std::shared_ptr<PrimaryAd>& ad, bool fill);  // the network's thread
    void ShowBanner(const std::shared_ptr<BannerView>& banner);    // any thread
    void TapBanner();                                              // main thread
    void LogMissing(AdFormat format);

    const AdSettings& settings_;
    AdScreen& screen_;
    std::atomic<bool> initialized_{false};
    std::mutex mutex_;  // guards what follows
    std::weak_ptr<BannerView> shownBanner_;
    std::array<bool, 3> missingLogged_{};
    AdWorker worker_;  // last: stopped first, so no job outlives the rest
};

}  // namespace engine
