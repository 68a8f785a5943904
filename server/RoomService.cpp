/*
 * Relays messages between players over ENet and keeps the rooms they share. Service pulls network
 * events and passes them to OnConnect, OnReceive and OnGone; OnReceive checks rate, format,
 * channel and greeting before Handle acts on a message. The maps clients_ and rooms_ own their
 * entries, which point at each other with raw pointers, so Leave must undo a membership before a
 * client is erased. Start has to succeed first, as Service does nothing without a host.
 */
#include "server/RoomService.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <variant>

namespace contrail_server {

namespace net = engine::net;

// Lives from CreateRoom until Leave takes out its last member. The scene is empty until a
// LoadScene sets it, and newcomers receive it in RoomJoined.
struct RoomService::Room {
    std::string name;
    std::string scene;
    std::vector<Client*> members;
    std::vector<net::Spawned> objects;  // in creation order, replayed to those who join
};

struct RoomService::Client {
    ENetPeer* peer = nullptr;
    int id = 0;
    bool greeted = false;
    Room* room = nullptr;
    // Counts this client's entries in its room's objects. Instantiate, Destroy and Leave keep it
    // in step, and it is held against objectsPerClient.
    std::size_t objects = 0;
    // Messages the client may still send, possibly a fraction; refilled is the time, in seconds
    // from Now, when this was last updated.
    double tokens = 0.0;
    double refilled = 0.0;
    // Neither flag is reset, so each kind of trouble is logged once per connection while the
    // figures go on counting.
    bool warnedRate = false;
    bool warnedRefusal = false;
};

RoomService::RoomService(Options options, LogSink log) : options_(std::move(options)), log_(std::move(log)) {
    scratch_.reserve(net::kMaxMessageBytes);
}

RoomService::~RoomService() {
    if (host_) {
        // The peers belong to the host, so they are told before it is destroyed.
        for (auto& [peer, client] : clients_) enet_peer_disconnect_now(peer, 0);
        enet_host_flush(host_);
        enet_host_destroy(host_);
    }
}

void RoomService::Log(std::string_view line) const {
    if (log_) {
        log_(line);
    } else {
        std::fprintf(stderr, "contrail-server: %.*s\n", static_cast<int>(line.size()), line.data());
    }
}

double RoomService::Now() const {
    using namespace std::chrono;
    // A steady clock doesn't jump when the wall clock is set, so the elapsed time in TakeToken
    // can't turn negative.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool RoomService::Start() {
    if (enet_initialize() != 0) {
        Log("cannot start ENet");
        return false;
    }
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, options_.address.c_str()) != 0) {
        Log("cannot read the address " + options_.address);
        return false;
    }
    address.port = options_.port;
    // The two zeros set no bandwidth limit in either direction.
    host_ = enet_host_create(&address, options_.maxClients, net::kChannelCount, 0, 0);
    if (!host_) {
        Log("cannot listen on " + options_.address + " port " + std::to_string(options_.port));
        return false;
    }
    port_ = host_->address.port;
    // Port 0 lets the system choose, and the host's record may still read 0, so the socket is
    // asked which port it got.
    if (port_ == 0) {
        ENetAddress bound{};
        if (enet_socket_get_address(host_->socket, &bound) == 0) port_ = bound.port;
    }
    Log("listening on " + options_.address + " port " + std::to_string(port_));
    return true;
}

// Each pass waits at most 50 ms for traffic, so a stop is noticed soon even when nobody sends.
void RoomService::Run(const std::atomic<bool>& stop) {
    while (!stop.load(std::memory_order_relaxed)) Service(50);
}

void RoomService::Service(std::uint32_t timeoutMs) {
    if (!host_) return;
    ENetEvent event;
    // Only this call waits. The loop then drains events already queued, using a check that doesn't
    // wait.
    int got = enet_host_service(host_, &event, timeoutMs);
    while (got > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                OnConnect(event.peer);
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                auto it = clients_.find(event.peer);
                if (it != clients_.end())
                    OnReceive(*it->second, event.channelID, event.packet->data, event.packet->dataLength);
                // A received packet is the receiver's to free, whether or not its peer is known.
                // OnReceive may have erased the client, so nothing of it is touched here.
                enet_packet_destroy(event.packet);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                auto it = clients_.find(event.peer);
                // A timed-out peer's disconnect carries no data; a polite one carries 1.
                if (it != clients_.end()) OnGone(*it->second, event.data == 0);
                break;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
        got = enet_host_check_events(host_, &event);
    }
    // Sends the queued replies now instead of leaving them for the next pass.
    enet_host_flush(host_);
}

void RoomService::OnConnect(ENetPeer* peer) {
    auto client = std::make_unique<Client>();
    client->peer = peer;
    // Skips ids still in use. The step wraps round: at kMaxPeerId the remainder is 0, so the next
    // id is 1. The loop ends only if an id is free, so maxClients must not exceed kMaxPeerId.
    while (std::any_of(clients_.begin(), clients_.end(), [&](const auto& c) { return c.second->id == nextPeer_; }))
        nextPeer_ = nextPeer_ % net::kMaxPeerId + 1;
    client->id = nextPeer_;
    nextPeer_ = nextPeer_ % net::kMaxPeerId + 1;
    client->tokens = options_.messageBurst;
    client->refilled = Now();
    // The 0 keeps ENet's default retry limit. With a timeoutMs of 10000, a silent peer is given up
    // after roughly 5 to 10 s.
    enet_peer_timeout(peer, 0, options_.timeoutMs / 2, options_.timeoutMs);
    char ip[64] = "?";
    enet_address_get_host_ip(&peer->address, ip, sizeof ip);
    Log("player " + std::to_string(client->id) + " connected from " + ip);
    clients_[peer] = std::move(client);
    figures_.connections++;
    figures_.peakClients = std::max(figures_.peakClients, clients_.size());
}

void RoomService::OnGone(Client& client, bool timedOut) {
    Log("player " + std::to_string(client.id) + (timedOut ? " timed out" : " disconnected"));
    if (timedOut) figures_.timedOut++;
    // Must come before the erase, since the room's member list points at this client.
    Leave(client);
    clients_.erase(client.peer);
}

// Ends the connection of a client that broke the protocol. The immediate disconnect raises no
// local event, so OnGone won't follow and its clean-up is done here. The client is destroyed, so
// callers must return without touching it.
void RoomService::Drop(Client& client, std::string_view why) {
    Log("dropping player " + std::to_string(client.id) + ": " + std::string(why));
    figures_.dropped++;
    Leave(client);
    // Copied out because the erase below frees the client that holds it.
    ENetPeer* peer = client.peer;
    clients_.erase(peer);
    enet_peer_disconnect_now(peer, 0);
}

// The milder answer: the message is ignored, the client stays connected and it isn't told.
void RoomService::Refuse(Client& client, std::string_view why) {
    figures_.refused++;
    if (!client.warnedRefusal) {
        client.warnedRefusal = true;
        Log("refusing player " + std::to_string(client.id) + ": " + std::string(why));
    }
}

// A token bucket: tokens grow with time up to messageBurst, and each message costs one. At 10 a
// second with a burst of 20, a client at 0.5 that waits 0.2 s reaches 2.5 and keeps 1.5.
bool RoomService::TakeToken(Client& client) {
    double now = Now();
    client.tokens =
        std::min(options_.messageBurst, client.tokens + (now - client.refilled) * options_.messagesPerSecond);
    // Moved on even when the message is then dropped, or the same stretch of time would be
    // credited twice.
    client.refilled = now;
    if (client.tokens >= 1.0) {
        client.tokens -= 1.0;
        return true;
    }
    figures_.rateLimited++;
    if (!client.warnedRate) {
        client.warnedRate = true;
        Log("player " + std::to_string(client.id) + " sends too fast: messages over the rate are dropped");
    }
    return false;
}

void RoomService::OnReceive(Client& client, std::uint8_t channel, const std::uint8_t* data, std::size_t size) {
    figures_.messagesIn++;
    // Comes before decoding, so a message over the rate costs no parsing and can't get its sender
    // dropped.
    if (!TakeToken(client)) return;
    std::string why;
    auto message = net::DecodeClient({data, size}, &why);
    if (!message) return Drop(client, why);
    bool isPose = std::holds_alternative<net::Pose>(*message);
    // Catches both mix-ups: a pose off the pose channel and another message on it.
    if (isPose != (channel == net::kPoseChannel)) return Drop(client, "message on the wrong channel");
    if (!client.greeted && !std::holds_alternative<net::Hello>(*message)) return Drop(client, "no greeting first");
    Handle(client, *message);
}

// Picks a branch by message type at compile time. Room requests that can't be met are answered
// with Failed, whereas bad messages about scenes, objects and calls go to Refuse, which sends
// nothing back.
void RoomService::Handle(Client& client, const net::ClientMessage& message) {
    std::visit(
        [&](const auto& m) {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, net::Hello>) {
                if (client.greeted) return Drop(client, "greeted twice");
                client.greeted = true;
                Send(client, net::Welcome{client.id});
            } else if constexpr (std::is_same_v<M, net::CreateRoom>) {
                if (client.room) return Send(client, net::Failed{net::Operation::CreateRoom, "already in a room"});
                if (rooms_.count(m.room))
                    return Send(client, net::Failed{net::Operation::CreateRoom, "a room named " + m.room + " exists"});
                if (rooms_.size() >= options_.maxRooms)
                    return Send(client, net::Failed{net::Operation::CreateRoom, "the service has no room for more"});
                auto room = std::make_unique<Room>();
                room->name = m.room;
                // Taken before the move, which leaves the pointer null; the Room itself stays at
                // the same address.
                Room& made = *room;
                rooms_[m.room] = std::move(room);
                figures_.roomsCreated++;
                Log("player " + std::to_string(client.id) + " created room '" + m.room + "'");
                Join(client, made, true);
            } else if constexpr (std::is_same_v<M, net::JoinRoom>) {
                if (client.room) return Send(client, net::Failed{net::Operation::JoinRoom, "already in a room"});
                auto it = rooms_.find(m.room);
                if (it == rooms_.end())
                    return Send(client, net::Failed{net::Operation::JoinRoom, "no room named " + m.room});
                if (it->second->members.size() >= options_.roomCapacity)
                    return Send(client, net::Failed{net::Operation::JoinRoom, "room " + m.room + " is full"});
                Join(client, *it->second, false);
            } else if constexpr (std::is_same_v<M, net::LeaveRoom>) {
                // Does nothing outside a room, and the sender gets no answer in either case.
                Leave(client);
            } else if constexpr (std::is_same_v<M, net::LoadScene>) {
                if (!client.room) return Refuse(client, "scene load outside a room");
                client.room->scene = m.scene;
                // The null leaves nobody out, so the sender hears of the scene too, unlike with
                // the relays below.
                SendRoom(*client.room, nullptr, net::SceneLoaded{m.scene});
            } else if constexpr (std::is_same_v<M, net::Instantiate>) {
                Room* room = client.room;
                if (!room) return Refuse(client, "instantiation outside a room");
                // The owner is worked out from the view id itself, so a client can create objects
                // only under its own ids.
                if (net::OwnerOfView(m.viewID) != client.id) return Refuse(client, "a view id of another player");
                if (client.objects >= options_.objectsPerClient) return Refuse(client, "too many objects");
                auto& objects = room->objects;
                if (std::any_of(objects.begin(), objects.end(), [&](auto& o) { return o.object.viewID == m.viewID; }))
                    return Refuse(client, "a view id in use");
                objects.push_back({client.id, m});
                client.objects++;
                // Relays the stored record, the same one that Join replays to later arrivals.
                SendRoom(*room, &client, objects.back());
            } else if constexpr (std::is_same_v<M, net::Destroy>) {
                Room* room = client.room;
                if (!room || net::OwnerOfView(m.viewID) != client.id)
                    return Refuse(client, "destroying another's object");
                auto& objects = room->objects;
                auto it =
                    std::find_if(objects.begin(), objects.end(), [&](auto& o) { return o.object.viewID == m.viewID; });
                if (it == objects.end()) return;  // already gone
                objects.erase(it);
                client.objects--;
                SendRoom(*room, &client, net::Destroyed{m.viewID});
            } else if constexpr (std::is_same_v<M, net::Rpc>) {
                if (!client.room) return Refuse(client, "remote call outside a room");
                SendRoom(*client.room, &client, net::RpcCall{client.id, m});
            } else if constexpr (std::is_same_v<M, net::Pose>) {
                // Only the owner moves an object, and a view id says who owns it.
                if (!client.room || net::OwnerOfView(m.viewID) != client.id)
                    return Refuse(client, "moving another's object");
                // Poses aren't stored, so a later arrival sees an object as it was instantiated
                // until its next pose comes.
                SendRoom(*client.room, &client, net::PoseUpdate{m}, net::kPoseChannel);
            }
        },
        message);
}

// The newcomer first learns of the room, its members and its objects, and then the members learn
// of the newcomer. It enters the list last, so it isn't sent its own PeerJoined.
void RoomService::Join(Client& client, Room& room, bool created) {
    client.room = &room;
    if (!created) Log("player " + std::to_string(client.id) + " joined room '" + room.name + "'");
    Send(client, net::RoomJoined{room.name, created, room.scene});
    for (Client* other : room.members) Send(client, net::PeerJoined{other->id});
    for (const net::Spawned& object : room.objects) Send(client, object);
    SendRoom(room, nullptr, net::PeerJoined{client.id});
    room.members.push_back(&client);
}

void RoomService::Leave(Client& client) {
    Room* room = client.room;
    if (!room) return;
    client.room = nullptr;
    // Done before the sends below, so they reach only those who stay and not a peer that may be
    // gone.
    std::erase(room->members, &client);
    auto& objects = room->objects;
    for (auto it = objects.begin(); it != objects.end();) {
        if (it->owner == client.id) {
            SendRoom(*room, nullptr, net::Destroyed{it->object.viewID});
            it = objects.erase(it);
        } else {
            ++it;
        }
    }
    client.objects = 0;
    SendRoom(*room, nullptr, net::PeerLeft{client.id});
    Log("player " + std::to_string(client.id) + " left room '" + room->name + "'");
    // The erase destroys the room, so neither the pointer nor the references into it may be used
    // afterwards.
    if (room->members.empty()) {
        Log("room '" + room->name + "' closed");
        rooms_.erase(room->name);
    }
}

void RoomService::Send(Client& to, const net::ServiceMessage& message) {
    net::Encode(message, scratch_);
    // ENet copies the bytes, so scratch_ is free for the next message.
    ENetPacket* packet = enet_packet_create(scratch_.data(), scratch_.size(), ENET_PACKET_FLAG_RELIABLE);
    // A successful send hands the packet to ENet; after a failed one it is still ours to free.
    if (enet_peer_send(to.peer, net::kReliableChannel, packet) != 0) enet_packet_destroy(packet);
    figures_.messagesOut++;
}

void RoomService::SendRoom(Room& room, const Client* except, const net::ServiceMessage& message, std::uint8_t channel) {
    net::Encode(message, scratch_);
    // Poses go unreliably: a lost one is made good by the next, and ENet discards those that
    // arrive late.
    enet_uint32 flags = channel == net::kPoseChannel ? 0 : ENET_PACKET_FLAG_RELIABLE;
    ENetPacket* packet = enet_packet_create(scratch_.data(), scratch_.size(), flags);
    // The receivers share one packet, which ENet frees when the last reference goes.
    for (Client* member : room.members) {
        if (member == except) continue;
        if (enet_peer_send(member->peer, channel, packet) == 0) figures_.messagesOut++;
    }
    // No reference means that no send took the packet, as in an empty room, so it must be freed
    // here.
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

// The messages in include the rate-limited ones, because OnReceive counts before it checks the
// rate.
std::string RoomService::FiguresLine() const {
    const Figures& f = figures_;
    return "connections " + std::to_string(f.connections) + ", peak players " + std::to_string(f.peakClients) +
           ", rooms created " + std::to_string(f.roomsCreated) + ", messages in " + std::to_string(f.messagesIn) +
           ", out " + std::to_string(f.messagesOut) + ", refused " + std::to_string(f.refused) + ", rate-limited " +
           std::to_string(f.rateLimited) + ", dropped " + std::to_string(f.dropped) + ", timed out " +
           std::to_string(f.timedOut);
}

}  // namespace contrail_server
