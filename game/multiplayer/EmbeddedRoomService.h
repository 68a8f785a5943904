#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

namespace contrail_server {
class RoomService;
}

namespace game {

// The room service run inside the game on loopback, on a thread of its own, for when no service
// answers at the default address: a second game on the same machine joins it. Its log lines go to
// the debug log.
class EmbeddedRoomService {
public:
    EmbeddedRoomService();
    ~EmbeddedRoomService();  // stops the thread and says goodbye to its players
    EmbeddedRoomService(const EmbeddedRoomService&) = delete;
    EmbeddedRoomService& operator=(const EmbeddedRoomService&) = delete;

    // Binds 127.0.0.1:port (0: any free port) and starts serving; false when the port is taken.
    bool Start(std::uint16_t port);
    std::uint16_t port() const;

private:
    std::unique_ptr<contrail_server::RoomService> service_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace game
