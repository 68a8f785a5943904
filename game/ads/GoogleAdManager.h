#pragma once

#include "engine/core/Core.h"

namespace game {

// The advertising manager: lives in the menu scene and survives every later load. It counts the
// interstitials asked for (the flight asks for one after a game over) and logs each request.
class GoogleAdManager final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<GoogleAdManager>& t);

    static GoogleAdManager* Instance() { return engine::SingleInstance<GoogleAdManager>::Get(); }

    void Awake() override;
    void OnDestroy() override;

    void ShowInterstitial();
    int interstitialRequests() const { return interstitialRequests_; }

private:
    int interstitialRequests_ = 0;
};

}  // namespace game
