#pragma once

#include <enet/enet.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/ENetNetworkSession.h"
#include "engine/net/Protocol.h"
#include "server/RoomService.h"

namespace net_testing {

// A room service on a free loopback port, its log kept, and a pump that services it and the given
// sessions until a condition holds (or a bound of real time passes, so a broken run ends).
class RawClient;

class ServiceOnLoopback {
public:
    explicit ServiceOnLoopback(contrail_server::RoomService::Options options = Quick());
    static contrail_server::RoomService::Options Quick();

    contrail_server::RoomService& service() { return *service_; }
    std::uint16_t port() const { return service_->port(); }
    const std::vector<std::string>& log() const { return log_; }
    int LogLinesWith(std::string_view text) const;

    // A session connected to this service and into the lobby; it makes objects with a NetworkView.
    std::unique_ptr<engine::ENetNetworkSession> Client();
    // Connects raw, pumps it with the sessions, greets the service and joins room (when given).
    void Connect(RawClient& raw, const std::string& room = "");
    // Pumps until done() or about seconds of real time; returns done().
    bool PumpUntil(const std::function<bool()>& done, double seconds = 5.0);
    // Pumps for a number of rounds, letting what is in flight arrive.
    void Settle(int rounds = 30);
    void Stop() { service_.reset(); }

    std::vector<engine::ENetNetworkSession*> sessions;
    std::vector<RawClient*> raws;
    double now = 0.0;  // the sessions' clock, 5 ms a round

private:
    std::vector<std::string> log_;
    std::unique_ptr<contrail_server::RoomService> service_;
};

// A hand-driven ENet client that sends whatever bytes a test gives it.
class RawClient {
public:
    explicit RawClient(std::uint16_t port);
    ~RawClient();
    void Send(const std::vector<std::uint8_t>& bytes, std::uint8_t channel = engine::net::kReliableChannel);
    void Send(const engine::net::ClientMessage& message);
    // Services the host once; keeps what arrived.
    void Poll();
    bool connected = false;
    bool disconnected = false;
    std::vector<engine::net::ServiceMessage> received;

private:
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
};

}  // namespace net_testing
