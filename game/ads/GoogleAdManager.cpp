// Declarations only: this file is replaced by the implementation.
#include "game/ads/GoogleAdManager.h"

#include "engine/core/Describe.h"

namespace game {

void GoogleAdManager::Describe(engine::TypeInfo<GoogleAdManager>&) {}
void GoogleAdManager::Awake() {}
void GoogleAdManager::OnDestroy() {}
void GoogleAdManager::ShowInterstitial() {}

}  // namespace game
