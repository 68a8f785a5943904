/*
 * Passes a show on to the network, with the ad itself as the argument; no state is checked here.
 */
#include "engine/services/ads/InterstitialAd.h"

#include "engine/services/ads/PrimaryAdNetwork.h"

namespace engine {

InterstitialAd::InterstitialAd(PrimaryAdNetwork& network, std::string adUnitId, int serial)
    : PrimaryAd(network, AdFormat::Interstitial, std::move(adUnitId), serial) {}

void InterstitialAd::Show() { network_.Show(*this); }

}  // namespace engine
