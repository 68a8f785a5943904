/*
 * Clears the current network when that same object is destroyed, so a replaced one leaves its
 * successor in place, and words show results.
 */
#include "engine/services/ads/SecondAdNetwork.h"

namespace engine {

SecondAdNetwork::~SecondAdNetwork() {
    if (current_ == this) current_ = nullptr;
}

const char* SecondAdNetwork::ResultName(ShowResult result) {
    switch (result) {
        case ShowResult::Failed:
            return "failed";
        case ShowResult::Skipped:
            return "skipped";
        default:
            return "finished";
    }
}

}  // namespace engine
