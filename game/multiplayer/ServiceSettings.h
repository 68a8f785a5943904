#pragma once

#include <cstdint>
#include <string>

namespace game {

// Where the room service is: "serviceAddress" and "servicePort" of content/settings.json, or
// CONTRAIL_SERVICE=host:port from the environment. A missing entry keeps loopback and the
// protocol's port; a bad one is one log line and the same.
struct ServiceSettings {
    std::string address = "127.0.0.1";
    std::uint16_t port = 0;

    static ServiceSettings Read();

    // Loopback with the default settings is where the game may serve the arena itself.
    bool IsLoopback() const;
    std::string Display() const { return address + ":" + std::to_string(port); }
};

}  // namespace game
