/*
 * Runs one peer's side of a networked game over a single ENet connection to a service. Connect
 * starts the attempt, and Poll, called regularly, does the rest: it takes in messages, passes them
 * to Handle, sends the poses of owned objects and moves the copies of remote ones. The service
 * must first answer the greeting with a peer id, then confirm a room, before Instantiate and
 * remote calls reach other peers. View ids encode their owner, which ties spawns, calls and poses
 * to objects in owned_ and remotes_. Callbacks run inside Poll and may close the session, so Poll
 * rechecks the host after them.
 */
#include "engine/net/ENetNetworkSession.h"

#include <enet/enet.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"
#include "engine/net/RemoteArguments.h"

namespace engine {

namespace {

// A polite goodbye carries 1, so the service tells it from a time-out.
constexpr enet_uint32 kGoodbye = 1;

// Converts a call argument to its wire form. An empty argument is a valid value; nullopt means
// that the argument can't be sent, and SendRpc then drops the call with a warning.
std::optional<net::Value> ToValue(Argument argument) {
    if (argument.empty()) return net::Value{};
    if (const bool* b = argument.As<bool>()) return net::Value{*b};
    if (const int* i = argument.As<int>()) return net::Value{static_cast<std::int32_t>(*i)};
    if (const float* f = argument.As<float>()) {
        // The finite test is needed as well as the range test, because a NaN compares false
        // against the limit and would pass.
        if (!std::isfinite(*f) || std::fabs(*f) > net::kMaxCoordinate) return std::nullopt;
        return net::Value{*f};
    }
    if (const std::string* s = argument.As<std::string>()) {
        if (s->size() > net::kMaxStringArgument) return std::nullopt;
        return net::Value{*s};
    }
    if (const Vector3* v = argument.As<Vector3>()) {
        // One bad component refuses the whole vector. Call arguments are refused rather than
        // clamped, unlike poses, which go through Bounded.
        for (float x : {v->x, v->y, v->z})
            if (!std::isfinite(x) || std::fabs(x) > net::kMaxCoordinate) return std::nullopt;
        return net::Value{*v};
    }
    // Other types travel as text through RemoteArguments, under the same size limit as plain
    // strings, and WithArgument decodes them at the far end.
    std::string text;
    if (RemoteArguments::Encode(argument, text) && text.size() <= net::kMaxStringArgument) return net::Value{text};
    return std::nullopt;
}

// Keeps a vector inside the wire's bounds, so nothing this peer sends is refused as malformed.
Vector3 Bounded(const Vector3& v, float bound) {
    // The finite test comes first because std::clamp would hand a NaN straight back. With a bound
    // of 100, (250, NaN, -3) becomes (100, 0, -3).
    auto clamp = [bound](float x) { return std::isfinite(x) ? std::clamp(x, -bound, bound) : 0.0f; };
    return {clamp(v.x), clamp(v.y), clamp(v.z)};
}

// The reverse of ToValue. It passes the Argument to a callback instead of returning it, so the
// value behind it is still alive while the call runs.
template <class F>
void WithArgument(const net::Value& value, F&& call) {
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                call(Argument{});
            } else if constexpr (std::is_same_v<V, std::int32_t>) {
                // The copy makes the argument a plain int, the type ToValue looks for, even on a
                // platform where int32_t is a different type.
                const int i = v;
                call(Argument::Of(i));
            } else if constexpr (std::is_same_v<V, std::string>) {
                // Plain strings and encoded objects share one wire type, so both go through
                // Decode.
                RemoteArguments::Decode(v, call);
            } else {
                call(Argument::Of(v));
            }
        },
        value);
}

}  // namespace

ENetNetworkSession::ENetNetworkSession() {
    // Encoding reuses this buffer for each outgoing message, so space for the largest one is set
    // aside once.
    scratch_.reserve(net::kMaxMessageBytes);
    Use(this);
}

ENetNetworkSession::~ENetNetworkSession() {
    Disconnect();
    // Another session may have been registered since, and it must stay registered when this one
    // goes.
    if (HasInstance() && &Instance() == this) Use(nullptr);
}

// True means only that the attempt has started. Success or failure shows up later in Poll, as a
// connect or disconnect event.
bool ENetNetworkSession::Connect(const std::string& host, std::uint16_t port) {
    Disconnect();
    if (enet_initialize() != 0) return false;
    ENetAddress address{};
    if (enet_address_set_host(&address, host.c_str()) != 0) return false;
    address.port = port;
    // A null address makes a host that accepts no incoming connections. It has room for one peer,
    // and the zeros leave bandwidth unlimited.
    host_ = enet_host_create(nullptr, 1, net::kChannelCount, 0, 0);
    if (!host_) return false;
    peer_ = enet_host_connect(host_, &address, net::kChannelCount, 0);
    if (!peer_) {
        enet_host_destroy(host_);
        host_ = nullptr;
        return false;
    }
    // Set at once so that the attempt itself gives up within timeoutMs rather than ENet's longer
    // default. The 0 keeps ENet's default retry limit.
    enet_peer_timeout(peer_, 0, timeoutMs / 2, timeoutMs);
    address_ = host + ":" + std::to_string(port);
    return true;
}

// Returns early without a host, so repeated calls do no harm. It runs no callback; Lost adds that
// for connections that end unasked.
void ENetNetworkSession::Disconnect() {
    if (!host_) return;
    if (peer_) {
        // This sends the goodbye without waiting for an answer and raises no disconnect event
        // here. On a peer that ENet has already disconnected it does nothing.
        enet_peer_disconnect_now(peer_, kGoodbye);
        enet_host_flush(host_);
    }
    // Destroying the host frees its peers as well, so peer_ must be cleared along with it.
    enet_host_destroy(host_);
    host_ = nullptr;
    peer_ = nullptr;
    localPeer_ = 0;
    room_.clear();
    others_.clear();
    // This forgets the views but leaves their game objects in the scene, whereas LeaveRoom also
    // destroys the remote copies.
    remotes_.clear();
    owned_.clear();
}

void ENetNetworkSession::Lost(const std::string& reason) {
    // Closing first means that the callback sees a finished session and can call Connect again;
    // the reverse order would tear down that new connection.
    Disconnect();
    if (OnDisconnected) OnDisconnected(reason);
}

void ENetNetworkSession::Send(const net::ClientMessage& message) {
    // Messages sent before the connection is up are dropped silently, not queued.
    if (!peer_ || !localPeer_) return;
    net::Encode(message, scratch_);
    bool pose = std::holds_alternative<net::Pose>(message);
    // A lost pose is soon replaced by a newer one, so poses go unreliably on their own channel and
    // don't wait behind resent reliable messages. ENet copies the bytes, which leaves scratch_
    // free for the next message.
    ENetPacket* packet = enet_packet_create(scratch_.data(), scratch_.size(), pose ? 0 : ENET_PACKET_FLAG_RELIABLE);
    // ENet takes over the packet only when the send succeeds; otherwise it must be freed here.
    if (enet_peer_send(peer_, pose ? net::kPoseChannel : net::kReliableChannel, packet) != 0)
        enet_packet_destroy(packet);
}

void ENetNetworkSession::Poll(double now) {
    if (startTime_ < 0.0) startTime_ = now;
    sceneSwitch_ = false;
    ENetEvent event;
    // A zero wait keeps Poll from blocking. A handler may disconnect, hence the host test on each
    // pass. After a scene load the loop stops, so messages meant for the new scene wait until the
    // next Poll.
    while (host_ && !sceneSwitch_ && enet_host_service(host_, &event, 0) > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                // The connection keeps the time-out set now; the attempt had the one set at Connect.
                enet_peer_timeout(peer_, 0, timeoutMs / 2, timeoutMs);
                // The service answers a greeting with this peer's id.
                localPeer_ = -1;
                net::Encode(net::ClientMessage{net::Hello{}}, scratch_);
                ENetPacket* packet = enet_packet_create(scratch_.data(), scratch_.size(), ENET_PACKET_FLAG_RELIABLE);
                if (enet_peer_send(peer_, net::kReliableChannel, packet) != 0) enet_packet_destroy(packet);
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE: {
                std::string why;
                // The packet is freed before Handle runs, so the decoded message must not point
                // into its bytes.
                auto message = net::DecodeService({event.packet->data, event.packet->dataLength}, &why);
                enet_packet_destroy(event.packet);
                // One malformed message ends the connection.
                if (!message) return Lost("the service at " + address_ + " sent a bad message (" + why + ")");
                Handle(*message, now);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT:
                // localPeer_ is 0 until the connection is made, -1 while the greeting is
                // unanswered and the peer's id after that. Nonzero therefore means that an
                // existing connection was lost.
                return Lost(localPeer_ ? "lost the service at " + address_ : "no service answers at " + address_);
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
    // A callback may have closed the session during the loop.
    if (!host_) return;
    if (inRoom()) {
        SendPoses(now);
        MoveRemotes(now);
    }
    // Sends what this Poll and earlier calls have queued now, instead of at the next Poll.
    enet_host_flush(host_);
}

// Applies one message from the service. State is updated before the matching callback runs, so a
// callback can already rely on the new id, room or player list.
void ENetNetworkSession::Handle(const net::ServiceMessage& message, double now) {
    std::visit(
        [&](const auto& m) {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, net::Welcome>) {
                localPeer_ = m.peer;
                if (OnConnectedToMaster) OnConnectedToMaster();
                if (OnJoinedLobby) OnJoinedLobby();
            } else if constexpr (std::is_same_v<M, net::RoomJoined>) {
                room_ = m.room;
                others_.clear();
                if (OnJoinedRoom) OnJoinedRoom();
                if (!m.scene.empty() && OnSceneLoad) {
                    // Set before the callback so that Poll stops reading once this message is
                    // done. Without an OnSceneLoad handler nothing is paused.
                    sceneSwitch_ = true;
                    OnSceneLoad(m.scene);
                }
            } else if constexpr (std::is_same_v<M, net::Failed>) {
                if (m.operation == net::Operation::CreateRoom && OnCreateRoomFailed) OnCreateRoomFailed(m.reason);
                if (m.operation == net::Operation::JoinRoom && OnJoinRoomFailed) OnJoinRoomFailed(m.reason);
            } else if constexpr (std::is_same_v<M, net::PeerJoined>) {
                if (m.peer == localPeer_) return;
                others_.push_back(m.peer);
                if (OnPlayerJoined) OnPlayerJoined(m.peer);
            } else if constexpr (std::is_same_v<M, net::PeerLeft>) {
                // The peer's objects are not touched here; their entries go when Destroyed
                // messages arrive for them.
                std::erase(others_, m.peer);
                if (OnPlayerLeft) OnPlayerLeft(m.peer);
            } else if constexpr (std::is_same_v<M, net::SceneLoaded>) {
                if (OnSceneLoad) {
                    sceneSwitch_ = true;
                    OnSceneLoad(m.scene);
                }
            } else if constexpr (std::is_same_v<M, net::Spawned>) {
                Spawn(m);
            } else if constexpr (std::is_same_v<M, net::Destroyed>) {
                auto it = remotes_.find(m.viewID);
                // The id may be unknown, for instance when no prefab was found for the spawn.
                if (it == remotes_.end()) return;
                if (NetworkView* view = it->second.view) Object::Destroy(view->gameObject());
                remotes_.erase(it);
            } else if constexpr (std::is_same_v<M, net::RpcCall>) {
                NetworkView* view = FindView(m.call.viewID);
                Name method = Name::Lookup(m.call.method);
                if (!view || method.empty()) return;  // gone, or a method nobody here answers
                // Holds the caller's id while the method runs, so the method can find out who
                // called, and goes back to 0 afterwards.
                rpcSender_ = m.sender;
                WithArgument(m.call.argument, [&](Argument a) { view->Receive(method, a); });
                rpcSender_ = 0;
            } else if constexpr (std::is_same_v<M, net::PoseUpdate>) {
                auto it = remotes_.find(m.pose.viewID);
                if (it == remotes_.end()) return;
                Remote& remote = it->second;
                // Snapshots are kept oldest first. When all eight slots are taken, the oldest is
                // dropped and the rest move down one, leaving slot 7 for the new one.
                if (remote.count == 8) {
                    std::move(remote.snapshots + 1, remote.snapshots + 8, remote.snapshots);
                    remote.count = 7;
                }
                // Stamped with the local arrival time, not the sender's own time, so MoveRemotes
                // can compare it with now without matching the two clocks.
                remote.snapshots[remote.count++] = {now, m.pose.position, m.pose.rotation, m.pose.velocity};
            }
        },
        message);
}

void ENetNetworkSession::Spawn(const net::Spawned& spawned) {
    const net::Instantiate& m = spawned.object;
    // A view id must fall within its owner's range, and a repeated spawn must not create a second
    // copy.
    if (net::OwnerOfView(m.viewID) != spawned.owner || remotes_.count(m.viewID)) return;
    GameObject* object = spawner ? spawner(m.prefab, m.position, m.rotation) : nullptr;
    // With no entry in remotes_, later poses and removals for this view are ignored.
    if (!object) {
        Debug::Log("Network: no prefab '", m.prefab, "' for view ", m.viewID);
        return;
    }
    NetworkView* view = object->GetComponent<NetworkView>();
    if (!view) view = object->AddComponent<NetworkView>();
    view->viewID = m.viewID;
    view->ownerPeer = spawned.owner;
    Remote& remote = remotes_[m.viewID];
    remote.view = view;
}

// Creates the object locally at once and then announces it, without waiting for the service. It
// returns null outside a room, without a spawner, for an invalid name or when the peer's view ids
// are used up.
GameObject* ENetNetworkSession::Instantiate(const std::string& prefab, const Vector3& position,
                                            const Quaternion& rotation) {
    if (!inRoom() || !spawner || !net::ValidName(prefab, net::kMaxPrefabName)) return nullptr;
    if (nextView_ >= net::kViewsPerPeer) return nullptr;
    GameObject* object = spawner(prefab, position, rotation);
    if (!object) return nullptr;
    NetworkView* view = object->GetComponent<NetworkView>();
    if (!view) view = object->AddComponent<NetworkView>();
    // Each peer numbers views within its own block, so ids stay unique without asking the service.
    // If kViewsPerPeer were 1000, number 5 of peer 3 would be 3005. Destroy does not hand numbers
    // back.
    view->viewID = localPeer_ * net::kViewsPerPeer + nextView_++;
    view->ownerPeer = localPeer_;
    // The -1 marks that no pose has been sent yet, so the first one carries zero velocity.
    owned_.push_back({view, position, -1.0});
    // Only the sent position is bounded; the local object stays where the caller put it.
    Send(net::Instantiate{view->viewID, prefab, Bounded(position, net::kMaxCoordinate), rotation.normalized()});
    return object;
}

void ENetNetworkSession::Destroy(GameObject& object) {
    // A copy of another peer's object goes here only; the service would refuse its removal.
    NetworkView* view = object.GetComponent<NetworkView>();
    // Requiring a positive id keeps an ownerPeer of 0 from matching while offline.
    if (view && view->ownerPeer == localPeer_ && localPeer_ > 0) {
        Send(net::Destroy{view->viewID});
        std::erase_if(owned_, [&](const Owned& o) { return o.view.get() == view; });
    }
    Object::Destroy(&object);
}

void ENetNetworkSession::CreateRoom(const std::string& name) {
    // A bad name is refused here without a round trip, through the same callback that reports a
    // refusal by the service. That callback then runs before CreateRoom returns.
    if (!net::ValidName(name, net::kMaxRoomName)) {
        if (OnCreateRoomFailed) OnCreateRoomFailed("a room name is 1 to 32 letters, digits, spaces or _-./");
        return;
    }
    Send(net::CreateRoom{name});
}

void ENetNetworkSession::JoinRoom(const std::string& name) {
    if (!net::ValidName(name, net::kMaxRoomName)) {
        if (OnJoinRoomFailed) OnJoinRoomFailed("a room name is 1 to 32 letters, digits, spaces or _-./");
        return;
    }
    Send(net::JoinRoom{name});
}

void ENetNetworkSession::LeaveRoom() {
    if (!inRoom()) return;
    Send(net::LeaveRoom{});
    room_.clear();
    others_.clear();
    // Remote copies are destroyed, as no further updates will move them. Owned objects stay in the
    // scene and are merely no longer tracked.
    for (auto& [id, remote] : remotes_)
        if (NetworkView* view = remote.view) Object::Destroy(view->gameObject());
    remotes_.clear();
    owned_.clear();
}

void ENetNetworkSession::LoadScene(const std::string& scene) {
    // This is only a request: the scene changes here when SceneLoaded comes back through Handle.
    // Outside a room or with an invalid name nothing happens.
    if (inRoom() && net::ValidName(scene, net::kMaxPrefabName)) Send(net::LoadScene{scene});
}

void ENetNetworkSession::SendRpc(NetworkView& view, Name method, RpcTarget target, Argument argument) {
    // The local call runs immediately, so it also works offline and for arguments that can't be
    // sent.
    if (target == RpcTarget::All) view.Receive(method, argument);
    // Instantiate gives out ids from kViewsPerPeer upwards for positive peer ids, so a view with a
    // lower id was not spawned over the network and its calls stay local.
    if (!inRoom() || view.viewID < net::kViewsPerPeer) return;
    std::optional<net::Value> value = ToValue(argument);
    std::string name(method.str());
    if (!value || !net::ValidName(name, net::kMaxMethodName)) {
        Debug::LogWarning("Network: the call ", name, " on view ", view.viewID, " cannot go on the wire");
        return;
    }
    Send(net::Rpc{view.viewID, target == RpcTarget::All ? net::Target::All : net::Target::Others, std::move(name),
                  std::move(*value)});
}

// Searches remote copies first, then owned objects, as a call may be aimed at either. Null means
// that the view is unknown or its object is already gone.
NetworkView* ENetNetworkSession::FindView(int viewID) const {
    auto it = remotes_.find(viewID);
    if (it != remotes_.end()) return it->second.view;
    for (const Owned& o : owned_)
        if (o.view && o.view->viewID == viewID) return o.view;
    return nullptr;
}

void ENetNetworkSession::SendPoses(double now) {
    // A rate of 20 sends at most once per 0.05 seconds, and zero or less turns sending off. A
    // negative lastPoseSend_ means nothing was sent yet, so the first call goes straight through.
    if (sendRate <= 0.0f || (lastPoseSend_ >= 0.0 && now - lastPoseSend_ < 1.0 / sendRate)) return;
    lastPoseSend_ = now;
    // Objects destroyed without going through Destroy leave empty views behind, which must go
    // before the loop uses them.
    std::erase_if(owned_, [](const Owned& o) { return !o.view; });
    for (Owned& o : owned_) {
        Transform* t = o.view->transform();
        Vector3 position = t->position();
        // Velocity comes from the movement since the last pose: 0.5 metres in 0.1 seconds is 5
        // metres per second. Without an earlier time, or with one that is not older, it is zero,
        // which avoids dividing by zero.
        Vector3 velocity = o.lastTime >= 0.0 && now > o.lastTime
                               ? (position - o.lastPosition) / static_cast<float>(now - o.lastTime)
                               : Vector3{};
        o.lastPosition = position;
        o.lastTime = now;
        net::Pose pose;
        pose.viewID = o.view->viewID;
        // Milliseconds since the first Poll, so 1.5 seconds is sent as 1500.
        pose.time = static_cast<std::uint32_t>((now - startTime_) * 1000.0);
        pose.position = Bounded(position, net::kMaxCoordinate);
        pose.rotation = t->rotation().normalized();
        pose.velocity = Bounded(velocity, net::kMaxSpeed);
        Send(pose);
    }
}

void ENetNetworkSession::MoveRemotes(double now) {
    // Remote objects are shown slightly in the past, so that there is usually a newer snapshot to
    // move towards.
    const double shown = now - interpolationDelay;
    for (auto& [id, remote] : remotes_) {
        NetworkView* view = remote.view;
        // Until its first pose arrives, a copy stays where it was spawned.
        if (!view || remote.count == 0) continue;
        const Snapshot* s = remote.snapshots;
        int n = remote.count;
        Vector3 position;
        Quaternion rotation;
        // Nothing older is stored, so the object waits at the oldest pose.
        if (shown <= s[0].time) {
            position = s[0].position;
            rotation = s[0].rotation;
        } else if (shown >= s[n - 1].time) {
            // Past the newest update: coast on its velocity for a short while, then hold.
            float ahead = static_cast<float>(std::min(shown - s[n - 1].time, static_cast<double>(extrapolationLimit)));
            // At 5 metres per second, 0.1 seconds ahead adds 0.5 metres. Rotation has no such
            // estimate and holds its last value.
            position = s[n - 1].position + s[n - 1].velocity * ahead;
            rotation = s[n - 1].rotation;
        } else {
            // Getting here needs at least two snapshots, with shown strictly between the first and
            // last times, so the search below ends inside the array.
            int i = 1;
            while (s[i].time < shown) ++i;
            // The earlier snapshot is older than shown and the later one is not, so the divisor is
            // above zero even if other snapshots share a time. With times 9.8 and 10.0 and shown
            // at 9.9, f is 0.5.
            float f = static_cast<float>((shown - s[i - 1].time) / (s[i].time - s[i - 1].time));
            position = Vector3::Lerp(s[i - 1].position, s[i].position, f);
            rotation = Quaternion::Slerp(s[i - 1].rotation, s[i].rotation, f);
        }
        view->transform()->SetPositionAndRotation(position, rotation);
    }
}

}  // namespace engine
