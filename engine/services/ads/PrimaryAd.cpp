/*
 * Forwards loading and destroying to the network, and leaves the ad's state for the network to
 * move.
 */
#include "engine/services/ads/PrimaryAd.h"

#include "engine/services/ads/PrimaryAdNetwork.h"

namespace engine {

PrimaryAd::PrimaryAd(PrimaryAdNetwork& network, AdFormat format, std::string adUnitId, int serial)
    : network_(network), format_(format), adUnitId_(std::move(adUnitId)), serial_(serial) {}

// Letting go of the object does not call Destroy.
PrimaryAd::~PrimaryAd() = default;

void PrimaryAd::LoadAd(const AdRequest& request) { network_.Load(*this, request); }

void PrimaryAd::Destroy() { network_.Destroy(*this); }

// A subclass with more events overrides this and calls it too.
void PrimaryAd::ClearHandlers() {
    OnAdLoaded.Clear();
    OnAdFailedToLoad.Clear();
    OnAdOpening.Clear();
    OnAdClosed.Clear();
    OnAdLeavingApplication.Clear();
}

}  // namespace engine
