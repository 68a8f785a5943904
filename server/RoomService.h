#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/net/Protocol.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace contrail_server {

// The room service: a lobby of connected players, rooms by name, the room's scene, networked
// objects by prefab name with their owners, remote calls and pose relay. It trusts no client about
// what it owns, bounds every message and limits each client's rate. One thread runs it.
class RoomService {
public:
    struct Options {
        std::string address = "0.0.0.0";
        std::uint16_t port = engine::net::kDefaultPort;  // 0: any free port
        std::size_t maxClients = 4000;
        std::size_t maxRooms = 2000;
        std::size_t roomCapacity = 16;
        std::size_t objectsPerClient = 64;
        double messagesPerSecond = 120.0;  // steady rate a client may send
        double messageBurst = 240.0;
        std::uint32_t timeoutMs = 5000;  // a silent client is dropped after this
    };
    struct Figures {
        std::uint64_t connections = 0;
        std::size_t peakClients = 0;
        std::uint64_t roomsCreated = 0;
        std::uint64_t messagesIn = 0;
        std::uint64_t messagesOut = 0;
        std::uint64_t refused = 0;      // ownership or room rules broken
        std::uint64_t rateLimited = 0;  // dropped for going over the rate
        std::uint64_t dropped = 0;      // clients dropped for a malformed message
        std::uint64_t timedOut = 0;
    };
    using LogSink = std::function<void(std::string_view)>;

    explicit RoomService(Options options, LogSink log = {});
    ~RoomService();
    RoomService(const RoomService&) = delete;
    RoomService& operator=(const RoomService&) = delete;

    // Binds the port; false (with the reason logged) when it cannot.
    bool Start();
    std::uint16_t port() const { return port_; }

    // Handles what has arrived, waiting up to timeoutMs for the first event.
    void Service(std::uint32_t timeoutMs);
    // Services until stop is set.
    void Run(const std::atomic<bool>& stop);

    const Figures& figures() const { return figures_; }
    std::size_t clientCount() const { return clients_.size(); }
    std::size_t roomCount() const { return rooms_.size(); }
    std::string FiguresLine() const;

private:
    struct Room;
    struct Client;

    void OnConnect(ENetPeer* peer);
    void OnReceive(Client& client, std::uint8_t channel, const std::uint8_t* data, std::size_t size);
    void OnGone(Client& client, bool timedOut);
    void Handle(Client& client, const engine::net::ClientMessage& message);
    void Drop(Client& client, std::string_view why);
    void Refuse(Client& client, std::string_view why);
    void Join(Client& client, Room& room, bool created);
    void Leave(Client& client);
    bool TakeToken(Client& client);

    void Send(Client& to, const engine::net::ServiceMessage& message);
    // Sends one packet of message to every member of room but except (may be null).
    void SendRoom(Room& room, const Client* except, const engine::net::ServiceMessage& message,
                  std::uint8_t channel = engine::net::kReliableChannel);
    void Log(std::string_view line) const;
    double Now() const;

    Options options_;
    LogSink log_;
    ENetHost* host_ = nullptr;
    std::uint16_t port_ = 0;
    int nextPeer_ = 1;
    std::unordered_map<ENetPeer*, std::unique_ptr<Client>> clients_;
    std::unordered_map<std::string, std::unique_ptr<Room>> rooms_;
    std::vector<std::uint8_t> scratch_;
    Figures figures_;
};

}  // namespace contrail_server
