#pragma once

#include <string>

namespace engine {

class ContentPaths;

// How the two simulated ad networks behave: "ads" of content/settings.json, read once at start and
// changed by tests before the requests they mean to script. An identifier left out or empty makes its
// network fill nothing for it; every other value has a default of its own.
struct AdSettings {
    struct Format {
        float loadSeconds = 1.0f;  // from a request to its answer
        bool fill = true;          // the answer: loaded, or failed with "No fill"
        bool showFails = false;    // a show of a loaded ad fails
    };
    struct Primary {
        std::string bannerId;
        std::string interstitialId;
        std::string rewardedId;
        float initSeconds = 0.2f;
        Format banner{0.5f};
        Format interstitial{};
        Format rewarded{};
        std::string rewardType = "unlock";
        double rewardAmount = 1.0;
    };
    struct Second {
        std::string gameId;
        std::string rewardedPlacement;
        std::string interstitialPlacement;
        std::string bannerPlacement;
        float initSeconds = 1.0f;
        Format rewarded{};
        Format interstitial{};
    };

    Primary primary;
    Second second;
    // The full-screen ads, in real seconds.
    float videoSeconds = 15.0f;        // a rewarded video's length
    float endCardSeconds = 2.0f;       // after a video ends, until the ad closes itself
    float interstitialSeconds = 5.0f;  // until an interstitial closes itself

    // From settings.json under paths; a missing file or key keeps the default, a value of the wrong
    // kind is one log line and keeps it too.
    static AdSettings Read(const ContentPaths& paths);

    // The run's, for the game's managers to take their identifiers from; nullptr outside a run.
    static const AdSettings* Current() { return current_; }
    static void Use(const AdSettings* settings) { current_ = settings; }

private:
    static inline const AdSettings* current_ = nullptr;
};

}  // namespace engine
