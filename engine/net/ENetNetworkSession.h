#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkSession.h"
#include "engine/net/Protocol.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace engine {

class GameObject;

// A client of the room service on ENet. Everything it reports it reports from Poll, on the thread
// that polls (the main thread): connected, lobby joined, room joined, create or join failed, the
// room's scene, other players coming and going, and the loss of the service.
class ENetNetworkSession final : public NetworkSession {
public:
    // Makes the local copy of a networked object from its prefab name; null when there is none.
    using Spawner = std::function<GameObject*(const std::string& prefab, const Vector3&, const Quaternion&)>;

    ENetNetworkSession();  // becomes the running session
    ~ENetNetworkSession() override;
    ENetNetworkSession(const ENetNetworkSession&) = delete;
    ENetNetworkSession& operator=(const ENetNetworkSession&) = delete;

    // Starts connecting; false when the address does not resolve or no client host can be made.
    bool Connect(const std::string& host, std::uint16_t port);
    void Disconnect();
    // Services the connection: dispatches what arrived, sends the owned views' poses at sendRate and
    // moves the foreign ones. now is a steady clock in seconds.
    void Poll(double now);

    bool connected() const { return localPeer_ > 0; }
    bool inRoom() const { return !room_.empty(); }
    const std::string& room() const { return room_; }
    const std::vector<int>& otherPlayers() const { return others_; }
    int localPeer() const override { return localPeer_; }

    void CreateRoom(const std::string& name);
    void JoinRoom(const std::string& name);
    void LeaveRoom();
    // Loads scene on every peer of the room, this one included (when the service answers).
    void LoadScene(const std::string& scene);

    // Makes prefab here, owned by this peer, and on every other peer of the room (and those who join).
    GameObject* Instantiate(const std::string& prefab, const Vector3& position, const Quaternion& rotation);
    // Destroys an owned networked object here and on every peer; any other object only here.
    void Destroy(GameObject& object) override;

    void SendRpc(NetworkView& view, Name method, RpcTarget target, Argument argument) override;
    // The peer whose call is being delivered, during a remote call; the local peer otherwise.
    int rpcSender() const { return rpcSender_; }

    NetworkView* FindView(int viewID) const override;

    Spawner spawner;
    std::function<void()> OnConnectedToMaster;
    std::function<void()> OnJoinedLobby;
    std::function<void()> OnJoinedRoom;
    std::function<void(const std::string&)> OnCreateRoomFailed;
    std::function<void(const std::string&)> OnJoinRoomFailed;
    // The room's scene; what arrives after it waits for the next Poll, so it lands in the new scene.
    std::function<void(const std::string&)> OnSceneLoad;
    std::function<void(int)> OnPlayerJoined;
    std::function<void(int)> OnPlayerLeft;
    // The service could not be reached, or was lost; the reason is one line.
    std::function<void(const std::string&)> OnDisconnected;

    float sendRate = 20.0f;            // pose updates a second
    float interpolationDelay = 0.1f;   // foreign objects are shown this far behind
    float extrapolationLimit = 0.25f;  // how long a foreign object coasts on when updates stop
    std::uint32_t timeoutMs = 4000;    // a silent service counts as lost after this (read at Connect and on connecting)

private:
    struct Snapshot {
        double time = 0.0;
        Vector3 position;
        Quaternion rotation;
        Vector3 velocity;
    };
    struct Remote {
        Ref<NetworkView> view;
        Snapshot snapshots[8];
        int count = 0;  // kept newest last
    };
    struct Owned {
        Ref<NetworkView> view;
        Vector3 lastPosition;
        double lastTime = -1.0;
    };

    void Send(const net::ClientMessage& message);
    void Handle(const net::ServiceMessage& message, double now);
    void Spawn(const net::Spawned& spawned);
    void Lost(const std::string& reason);
    void SendPoses(double now);
    void MoveRemotes(double now);

    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    std::string address_;
    int localPeer_ = 0;
    std::string room_;
    std::vector<int> others_;
    int nextView_ = 1;
    int rpcSender_ = 0;
    bool sceneSwitch_ = false;  // a scene load was reported: this Poll dispatches no more
    double lastPoseSend_ = -1.0;
    double startTime_ = -1.0;
    std::unordered_map<int, Remote> remotes_;
    std::vector<Owned> owned_;
    std::vector<std::uint8_t> scratch_;
};

}  // namespace engine
