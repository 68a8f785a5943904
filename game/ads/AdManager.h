#pragma once

#include <functional>
#include <string>

#include "engine/core/Core.h"
#include "engine/services/ads/SecondAdNetwork.h"

namespace game {

// The second ad network's manager: initialises the network when it wakes, shows the network's banner
// in the menu scene (once the network is up) and hides it in every other scene, and plays rewarded or
// interstitial placements for callers that ask.
class AdManager final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<AdManager>& t);

private:
    std::string rewardedID;  // empty in the scene: the build's setting
    std::string interstitialID;

public:
    std::string surfacingId = "bannerPlacement";

    // The cached manager, looked up among the active objects when none is cached or it has gone.
    static AdManager* Instance();
    std::function<void()> RewardPlayer;

    // Callbacks
    void Awake() override;
    void Start() override;

    // Operations
    bool RewardedAvailable() const;
    void ShowRewardedVideoAd(std::function<void()> OnComplete);
    void RewardedCallbacks(engine::SecondAdNetwork::ShowResult result);
    bool InterstitialAvailable() const;
    void ShowInterstitial();
    engine::Routine ShowBannerWhenInitialized();

    const std::string& rewardedPlacement() const { return rewardedID; }
    const std::string& interstitialPlacement() const { return interstitialID; }

private:
    static inline engine::Ref<AdManager> instance;
};

}  // namespace game
