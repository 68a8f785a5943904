#pragma once

#include "engine/input/ScriptedInput.h"
#include "engine/services/ads/AdScreen.h"
#include "engine/services/ads/AdSettings.h"
#include "tests/support/TestWorld.h"

namespace ads_test {

// Quick networks: loads in a few frames, a video of half a second; the rest as the build sets it.
inline void QuickAds(engine::AdSettings& s) {
    s.primary.initSeconds = 0.02f;
    s.primary.banner.loadSeconds = 0.05f;
    s.primary.interstitial.loadSeconds = 0.05f;
    s.primary.rewarded.loadSeconds = 0.05f;
    s.second.initSeconds = 0.05f;
    s.second.rewarded.loadSeconds = 0.05f;
    s.second.interstitial.loadSeconds = 0.05f;
    s.videoSeconds = 0.5f;
    s.endCardSeconds = 0.2f;
    s.interstitialSeconds = 0.5f;
}

// The player's finger on the ad's close button: down one frame, up the next.
inline void TapClose(testing_support::TestWorld& world) {
    engine::ScriptedInput::SetTouches({{1, world.runtime().adScreen().CloseButton().center()}});
    world.Step();
    engine::ScriptedInput::SetTouches({});
    world.Step();
}

// Until the ad up now has closed and the game runs again.
inline bool UntilClosed(testing_support::TestWorld& world) {
    return world.StepUntil([&] { return !world.runtime().adScreen().showing() && !world.engine().held(); });
}

}  // namespace ads_test
