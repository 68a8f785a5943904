/*
 * Keeps a banner's hidden flag and tells the network when it is set.
 */
#include "engine/services/ads/BannerView.h"

#include "engine/services/ads/PrimaryAdNetwork.h"

namespace engine {

BannerView::BannerView(PrimaryAdNetwork& network, std::string adUnitId, int serial, AdSize size, AdPosition position)
    : PrimaryAd(network, AdFormat::Banner, std::move(adUnitId), serial), size_(size), position_(position) {}

void BannerView::Show() {
    // The flag is stored first, so the network finds the new value when it is called.
    hidden_.store(false);
    network_.BannerChanged(*this);
}

void BannerView::Hide() {
    hidden_.store(true);
    network_.BannerChanged(*this);
}

}  // namespace engine
