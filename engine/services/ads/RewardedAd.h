#pragma once

#include "engine/services/ads/PrimaryAd.h"

namespace engine {

// A rewarded video of the primary network: shown full screen over a held game; watched to its end it
// earns its reward, closed before that it earns nothing.
class RewardedAd final : public PrimaryAd {
public:
    RewardedAd(PrimaryAdNetwork& network, std::string adUnitId, int serial);

    AdEvent<AdError> OnAdFailedToShow;
    AdEvent<Reward> OnUserEarnedReward;

    // Any thread. An ad that is not loaded is not shown: one log line says so.
    void Show();
    void ClearHandlers() override;
};

}  // namespace engine
