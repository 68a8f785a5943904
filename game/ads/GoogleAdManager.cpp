#include "game/ads/GoogleAdManager.h"

#include "engine/core/Describe.h"

namespace game {

void GoogleAdManager::Describe(engine::TypeInfo<GoogleAdManager>& t) {
    t.Method("ShowInterstitial", &GoogleAdManager::ShowInterstitial);
}

void GoogleAdManager::Awake() {
    if (!engine::SingleInstance<GoogleAdManager>::Claim(*this)) return;
    DontDestroyOnLoad(gameObject());
}

void GoogleAdManager::OnDestroy() { engine::SingleInstance<GoogleAdManager>::Release(*this); }

void GoogleAdManager::ShowInterstitial() {
    ++interstitialRequests_;
    engine::Debug::Log("Interstitial requested");
}

}  // namespace game
