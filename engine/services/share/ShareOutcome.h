#pragma once

#include <functional>
#include <string>

namespace engine {

// How a share sheet closed.
enum class ShareOutcome { Shared, Cancelled, Failed };

inline const char* ShareOutcomeName(ShareOutcome outcome) {
    switch (outcome) {
        case ShareOutcome::Shared:
            return "Shared";
        case ShareOutcome::Cancelled:
            return "Cancelled";
        case ShareOutcome::Failed:
            return "Failed";
    }
    return "Failed";
}

// Told when the sheet closes: the outcome and the name of the app the player chose ("" for none).
using ShareCallback = std::function<void(ShareOutcome outcome, const std::string& app)>;

}  // namespace engine
