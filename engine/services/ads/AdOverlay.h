#pragma once

#include "engine/math/Rect.h"

namespace engine {

// How the simulated ads look, drawn into the frame's overlay in GUI pixels: a banner's strip with an
// advertisement card, a full-screen interstitial, a rewarded video with its progress bar and
// remaining-time count. Every close button is drawn in the rectangle given. The advertiser is picked
// by the ad's serial. Nothing here allocates.
class AdOverlay {
public:
    AdOverlay() = delete;

    static float Unit();                        // GUI pixels per unit of a 720-line layout
    static Rect BannerCard(const Rect& strip);  // the ad in its strip: what a finger can tap
    static void Banner(const Rect& strip, int serial);
    static void Interstitial(int serial, float remainingSeconds, const Rect& close);
    static void Video(int serial, float shownSeconds, float lengthSeconds, bool earned, float remainingSeconds,
                      const Rect& close);
};

}  // namespace engine
