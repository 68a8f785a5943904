#pragma once

#include <functional>

namespace engine {

// One full-screen ad for the ad screen to put over the game: what it looks like, and what its network
// hears as it goes, on the main thread.
struct AdShow {
    enum class Kind { Interstitial, RewardedVideo };

    Kind kind = Kind::Interstitial;
    int serial = 0;                             // picks the advertiser drawn
    std::function<void()> opened;               // on the screen
    std::function<void()> rewarded;             // a video reached its end
    std::function<void(bool finished)> closed;  // finished: a video watched, an interstitial run out
};

}  // namespace engine
