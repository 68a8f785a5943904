/*
 * Adds to the common ad the two events of a rewarded video, and clears them together with the
 * inherited ones.
 */
#include "engine/services/ads/RewardedAd.h"

#include "engine/services/ads/PrimaryAdNetwork.h"

namespace engine {

RewardedAd::RewardedAd(PrimaryAdNetwork& network, std::string adUnitId, int serial)
    : PrimaryAd(network, AdFormat::Rewarded, std::move(adUnitId), serial) {}

void RewardedAd::Show() { network_.Show(*this); }

void RewardedAd::ClearHandlers() {
    PrimaryAd::ClearHandlers();
    OnAdFailedToShow.Clear();
    OnUserEarnedReward.Clear();
}

}  // namespace engine
