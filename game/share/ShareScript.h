#pragma once

#include <string>

#include "engine/core/Core.h"
#include "engine/services/share/ShareOutcome.h"

namespace game {

// Shares a picture of the screen: at the end of the frame of the press, the drawn screen
// (interface included) goes into "shared img.png" in the app's cache folder, and from there to
// the share sheet with a subject and a text. Bound to share buttons.
class ShareScript final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<ShareScript>& t);

    static constexpr const char* kFileName = "shared img.png";
    static constexpr const char* kSubject = "Subject goes here";
    static constexpr const char* kText = "My Kills";

    void ShareButton();
    engine::Routine TakeScreenshotAndShare();

private:
    // The one result handler, reused by every share: it only logs the outcome.
    static const engine::ShareCallback& ResultHandler();
};

}  // namespace game
