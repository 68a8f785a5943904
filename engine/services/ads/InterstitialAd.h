#pragma once

#include "engine/services/ads/PrimaryAd.h"

namespace engine {

// A full-screen ad of the primary network, shown over a held game until it is closed.
class InterstitialAd final : public PrimaryAd {
public:
    InterstitialAd(PrimaryAdNetwork& network, std::string adUnitId, int serial);

    // Any thread. An ad that is not loaded (still loading, failed, shown, destroyed) is not shown: one
    // log line says so.
    void Show();
};

}  // namespace engine
