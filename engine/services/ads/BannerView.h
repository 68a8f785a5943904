#pragma once

#include "engine/services/ads/PrimaryAd.h"

namespace engine {

// A banner of the primary network: once loaded it stays on the screen at its edge, over every scene,
// until hidden or destroyed. A tap on it opens the advertiser and comes back.
class BannerView final : public PrimaryAd {
public:
    BannerView(PrimaryAdNetwork& network, std::string adUnitId, int serial, AdSize size, AdPosition position);

    void Show();  // shown again after Hide
    void Hide();

    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    bool hidden() const { return hidden_.load(); }

private:
    AdSize size_;
    AdPosition position_;
    std::atomic<bool> hidden_{false};
};

}  // namespace engine
