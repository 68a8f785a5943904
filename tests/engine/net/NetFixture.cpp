/*
 * Runs a real room service and its clients against each other over loopback. Nothing advances by
 * itself: PumpUntil and Settle give the service, each listed session and each listed raw client a
 * turn per round. Client and Connect therefore list their client first and pump afterwards. The
 * lists hold plain pointers, so a listed client must outlive any later pumping or be taken off its
 * list.
 */
#include "tests/engine/net/NetFixture.h"

#include "engine/core/GameObject.h"
#include "engine/net/NetworkView.h"

namespace net_testing {

contrail_server::RoomService::Options ServiceOnLoopback::Quick() {
    contrail_server::RoomService::Options options;
    options.address = "127.0.0.1";
    // Port 0 lets the system pick a free port, so runs side by side don't collide; port() tells
    // which one it was.
    options.port = 0;
    options.timeoutMs = 1000;
    return options;
}

// The log callback writes to log_, which is declared before service_. It is thus built first and
// destroyed last, and lines logged while the service starts or shuts down still have a place to
// go.
ServiceOnLoopback::ServiceOnLoopback(contrail_server::RoomService::Options options)
    : service_(std::make_unique<contrail_server::RoomService>(
          options, [this](std::string_view line) { log_.emplace_back(line); })) {
    service_->Start();
}

int ServiceOnLoopback::LogLinesWith(std::string_view text) const {
    int n = 0;
    // Adds 0 or 1 per line, so a line with the text twice counts once.
    for (const std::string& line : log_) n += line.find(text) != std::string::npos;
    return n;
}

std::unique_ptr<engine::ENetNetworkSession> ServiceOnLoopback::Client() {
    auto session = std::make_unique<engine::ENetNetworkSession>();
    session->timeoutMs = 1000;
    session->spawner = [](const std::string& prefab, const engine::Vector3& position,
                          const engine::Quaternion& rotation) {
        engine::GameObject* object = engine::GameObject::Create(prefab);
        object->AddComponent<engine::NetworkView>();
        object->transform()->SetPositionAndRotation(position, rotation);
        return object;
    };
    session->Connect("127.0.0.1", port());
    sessions.push_back(session.get());
    engine::ENetNetworkSession* s = session.get();
    // The result of the wait is dropped: after a timeout the session is returned unconnected, so a
    // test that depends on the connection should check connected().
    PumpUntil([s] { return s->connected(); });
    return session;
}

void ServiceOnLoopback::Connect(RawClient& raw, const std::string& room) {
    raws.push_back(&raw);
    PumpUntil([&] { return raw.connected; });
    // The hello goes out before the join. Neither answer is awaited, so pump again before looking
    // at raw.received.
    raw.Send(engine::net::Hello{});
    if (!room.empty()) raw.Send(engine::net::JoinRoom{room});
}

// Two clocks are at work: real time bounds the wait, while the sessions see now grow by 5 ms a
// round however long the round took.
bool ServiceOnLoopback::PumpUntil(const std::function<bool()>& done, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < end) {
        // After Stop() there is no service, but the clients are still polled and can notice the
        // loss.
        if (service_) service_->Service(1);
        now += 0.005;
        for (engine::ENetNetworkSession* s : sessions) s->Poll(now);
        for (RawClient* r : raws) r->Poll();
    }
    // Asked once more, so a condition met in the very last round still counts.
    return done();
}

void ServiceOnLoopback::Settle(int rounds) {
    for (int i = 0; i < rounds; ++i) {
        if (service_) service_->Service(1);
        now += 0.005;
        for (engine::ENetNetworkSession* s : sessions) s->Poll(now);
        for (RawClient* r : raws) r->Poll();
    }
}

RawClient::RawClient(std::uint16_t port) {
    enet_initialize();
    // No address makes this a client-only host, with room for one peer and no bandwidth limits.
    host_ = enet_host_create(nullptr, 1, engine::net::kChannelCount, 0, 0);
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = port;
    // This only starts the handshake; connected turns true when a later Poll sees the event.
    peer_ = enet_host_connect(host_, &address, engine::net::kChannelCount, 0);
}

// Destroying the host frees its peer without a goodbye, so the service isn't told that the client
// left.
RawClient::~RawClient() { enet_host_destroy(host_); }

void RawClient::Send(const std::vector<std::uint8_t>& bytes, std::uint8_t channel) {
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    // ENet takes over the packet only when the send succeeds; on failure it has to be freed here.
    // The flush then sends it without waiting for the next Poll.
    if (enet_peer_send(peer_, channel, packet) != 0) enet_packet_destroy(packet);
    enet_host_flush(host_);
}

void RawClient::Send(const engine::net::ClientMessage& message) {
    std::vector<std::uint8_t> bytes;
    engine::net::Encode(message, bytes);
    // Poses get their own channel but still travel as reliable packets, since the byte overload
    // sets that flag for everything.
    bool pose = std::holds_alternative<engine::net::Pose>(message);
    Send(bytes, pose ? engine::net::kPoseChannel : engine::net::kReliableChannel);
}

void RawClient::Poll() {
    ENetEvent event;
    // A zero timeout never blocks, and the loop drains all waiting events. Messages that don't
    // decode are dropped, and the packet is freed only after decoding has read its bytes.
    while (enet_host_service(host_, &event, 0) > 0) {
        if (event.type == ENET_EVENT_TYPE_CONNECT) connected = true;
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) disconnected = true;
        if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            if (auto m = engine::net::DecodeService({event.packet->data, event.packet->dataLength}))
                received.push_back(*m);
            enet_packet_destroy(event.packet);
        }
    }
}

}  // namespace net_testing
