#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/net/ENetNetworkSession.h"
#include "game/multiplayer/ServiceSettings.h"

namespace game {

class EmbeddedRoomService;
class NetworkCallbacks;

// The game's connection to the room service, kept across the scene loads of the arena's chain: it
// owns the session (and the in-process service when it had to start one), polls it each frame,
// hands its callbacks to the enabled NetworkCallbacks, makes networked objects from prefabs by
// name, follows the room's scene, and goes back to the menu when the service is lost in a room.
// It ends itself when the menu opens.
class NetworkClient final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<NetworkClient>& t);

    enum class Phase { Idle, Connecting, InLobby, InRoom, Failed };

    // Construction: the running client, or one made now on an object kept across loads.
    static NetworkClient* Get();
    static NetworkClient& Open();
    NetworkClient();
    ~NetworkClient() override;

    // Callbacks
    void Update() override;
    void OnDestroy() override;

    // Operations
    void Connect();  // with ServiceSettings; serves loopback itself when nothing answers there
    void CreateRoom(const std::string& name);
    void JoinRoom(const std::string& name);
    // Has every peer of the room load scene, unless the room is in it already.
    void LoadLevel(const std::string& scene);
    // A networked object owned by this peer, made from the prefab of that name.
    engine::GameObject* Instantiate(const std::string& prefab, const engine::Vector3& position,
                                    const engine::Quaternion& rotation);
    void Destroy(engine::GameObject& object);
    void Leave();  // disconnects and removes the client

    // Queries
    Phase phase() const { return phase_; }
    const std::string& status() const { return status_; }  // one line for the screen
    const ServiceSettings& settings() const { return settings_; }
    bool inRoom() const { return session_ && session_->inRoom(); }
    engine::ENetNetworkSession* session() { return session_.get(); }  // null once left

    // Networked prefabs live under prefabs/network/, found by their root's name.
    static std::string PrefabPath(const std::string& name) { return "network/" + name; }
    bool servingLocally() const { return embedded_ != nullptr; }

    float TimeoutSeconds = 4.0f;  // a silent service counts as lost after this

    static void AddListener(NetworkCallbacks& listener);
    static void RemoveListener(NetworkCallbacks& listener);

private:
    void Wire();
    void ConnectSession();
    void OnConnected();
    void OnLost(const std::string& reason);
    void OnScene(const std::string& scene);
    engine::GameObject* Spawn(const std::string& prefab, const engine::Vector3& position,
                              const engine::Quaternion& rotation);
    template <class F>
    void Tell(F&& call);

    std::unique_ptr<engine::ENetNetworkSession> session_;
    std::unique_ptr<EmbeddedRoomService> embedded_;
    ServiceSettings settings_;
    Phase phase_ = Phase::Idle;
    std::string status_;
    std::string roomScene_;
    std::string pendingLevel_;
    bool localSpawn_ = false;
    bool triedServing_ = false;
    bool reconnect_ = false;  // connect again after this Poll (a session is not replaced inside its own call)

    static inline engine::Ref<NetworkClient> instance_;
    static inline std::vector<NetworkCallbacks*> listeners_;
};

}  // namespace game
