/*
 * Makes ad objects and numbers them from one counter shared by the three formats: a banner and
 * then a rewarded ad get serials 1 and 2.
 */
#include "engine/services/ads/PrimaryAdNetwork.h"

#include "engine/services/ads/BannerView.h"
#include "engine/services/ads/InterstitialAd.h"
#include "engine/services/ads/RewardedAd.h"

namespace engine {

PrimaryAdNetwork::~PrimaryAdNetwork() {
    // Another network put in place with Use in the meantime stays current.
    if (current_ == this) current_ = nullptr;
}

std::shared_ptr<BannerView> PrimaryAdNetwork::CreateBanner(std::string adUnitId, AdSize size, AdPosition position) {
    return std::make_shared<BannerView>(*this, std::move(adUnitId), ++made_, size, position);
}

std::shared_ptr<InterstitialAd> PrimaryAdNetwork::CreateInterstitial(std::string adUnitId) {
    return std::make_shared<InterstitialAd>(*this, std::move(adUnitId), ++made_);
}

std::shared_ptr<RewardedAd> PrimaryAdNetwork::CreateRewardedAd(std::string adUnitId) {
    return std::make_shared<RewardedAd>(*this, std::move(adUnitId), ++made_);
}

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        // Rewarded ends up here, so each path returns a text.
        default:
            return "rewarded video";
    }
}

}  // namespace engine
