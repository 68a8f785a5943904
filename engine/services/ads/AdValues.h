#pragma once

#include <string>

namespace engine {

// The small values the primary ad network's calls and events carry.

// A request for an ad: empty, with no keywords, targeting or test devices.
struct AdRequest {};

// The arguments of an event that carries nothing of interest.
struct AdEventArgs {};

// Why a load or a show failed.
struct AdError {
    std::string message;
};

// What a watched rewarded video earns.
struct Reward {
    std::string type;
    double amount = 0.0;
};

enum class AdFormat { Banner, Interstitial, Rewarded };
enum class AdSize { Banner };  // the standard 320 x 50 banner
enum class AdPosition { Bottom, Top };

const char* AdFormatName(AdFormat format);  // "banner", "interstitial", "rewarded video"

}  // namespace engine
