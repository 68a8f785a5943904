#pragma once

#include <string>

namespace game {

// The address of the game's page in the app store: "storePage" of content/settings.json, a setting of
// the build. A missing or unreadable file or entry is one log line and an empty address, which the
// device service refuses.
class StorePage {
public:
    StorePage() = delete;

    static std::string Address();
};

}  // namespace game
