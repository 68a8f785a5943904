/*
 * Runs a room service on a background thread from a successful Start until destruction.
 */
#include "game/multiplayer/EmbeddedRoomService.h"

#include "engine/core/Debug.h"
#include "server/RoomService.h"

namespace game {

// Defined here because unique_ptr needs the complete RoomService type, which the header only
// declares.
EmbeddedRoomService::EmbeddedRoomService() = default;

EmbeddedRoomService::~EmbeddedRoomService() {
    // The flag must be set before the join, or the join would wait on a Run that was never told to
    // stop.
    stop_.store(true);
    if (thread_.joinable()) thread_.join();
}

bool EmbeddedRoomService::Start(std::uint16_t port) {
    if (service_) return false;
    contrail_server::RoomService::Options options;
    options.address = "127.0.0.1";
    options.port = port;
    auto service = std::make_unique<contrail_server::RoomService>(
        options, [](std::string_view line) { engine::Debug::Log("Room service: ", line); });
    // The service stays local until it has started, so after a failure service_ is null and Start
    // may be called again.
    if (!service->Start()) return false;
    service_ = std::move(service);
    // The thread reads service_, so it is started only after the assignment.
    thread_ = std::thread([this] { service_->Run(stop_); });
    return true;
}

std::uint16_t EmbeddedRoomService::port() const { return service_ ? service_->port() : 0; }

}  // namespace game
