/*
 * Drives the connection to the room service from one persistent object. Connect builds a session
 * and Wire turns its events into phase, status and listener calls; these events arrive while
 * Update polls the session. OnLost decides between serving loopback from this game, reporting
 * failure and returning to the menu. Work that must wait is left in members for Update: reconnect_
 * for a new session and pendingLevel_ for a scene request. Leave disconnects and removes the
 * object, and OnDestroy frees the session and the in-process service.
 */
#include "game/multiplayer/NetworkClient.h"

#include <algorithm>
#include <chrono>

#include "engine/assets/SceneManager.h"
#include "engine/core/Describe.h"
#include "engine/core/LoadError.h"
#include "game/multiplayer/EmbeddedRoomService.h"
#include "game/multiplayer/NetworkCallbacks.h"

namespace game {

using engine::Debug;
using engine::GameObject;

namespace {

// Loopback answers at once when a service is there, so the first try there gives up sooner.
constexpr std::uint32_t kLoopbackProbeMs = 1000;

// A steady clock never jumps when the system time is changed, so elapsed times stay correct. Only
// differences between its values have a meaning.
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void NetworkClient::Describe(engine::TypeInfo<NetworkClient>& t) {
    t.Field("TimeoutSeconds", &NetworkClient::TimeoutSeconds);
}

NetworkClient* NetworkClient::Get() { return instance_.get(); }

// Later calls return the same client until OnDestroy clears instance_. The object is kept across
// loads because the connection has to survive the change from lobby to arena.
NetworkClient& NetworkClient::Open() {
    if (NetworkClient* client = instance_.get()) return *client;
    GameObject* object = GameObject::Create("NetworkClient");
    DontDestroyOnLoad(object);
    auto* client = object->AddComponent<NetworkClient>();
    instance_ = client;
    return *client;
}

NetworkClient::NetworkClient() = default;
NetworkClient::~NetworkClient() = default;

// A listener already in the list is not added again, so it hears each event once.
void NetworkClient::AddListener(NetworkCallbacks& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end()) listeners_.push_back(&listener);
}

void NetworkClient::RemoveListener(NetworkCallbacks& listener) { std::erase(listeners_, &listener); }

// Goes by index because a listener added during a call may reallocate the vector and invalidate
// iterators. The current size is checked as well as the starting one, since removals can shorten
// the list meanwhile.
template <class F>
void NetworkClient::Tell(F&& call) {
    // A callback may enable or disable listeners; those added now hear the next event.
    for (std::size_t i = 0, n = listeners_.size(); i < n && i < listeners_.size(); ++i) call(*listeners_[i]);
}

// Clearing triedServing_ gives each explicit Connect one new chance to fall back to serving
// loopback.
void NetworkClient::Connect() {
    settings_ = ServiceSettings::Read();
    triedServing_ = false;
    ConnectSession();
}

void NetworkClient::ConnectSession() {
    // Reset first, so the old session is gone before the new one is built; assignment alone would
    // let them overlap.
    session_.reset();
    session_ = std::make_unique<engine::ENetNetworkSession>();
    // The callbacks must be in place before Connect can raise an event.
    Wire();
    phase_ = Phase::Connecting;
    status_ = "Connecting...";
    const bool probing = settings_.IsLoopback() && !triedServing_;
    const auto timeout = static_cast<std::uint32_t>(std::max(0.1f, TimeoutSeconds) * 1000.0f);
    // With TimeoutSeconds at 4, a first loopback try waits min(4000, 1000) = 1000 ms, while other
    // tries wait 4000. A time-out below 0.1 s is raised to 100 ms.
    session_->timeoutMs = probing ? std::min(timeout, kLoopbackProbeMs) : timeout;
    const bool started = session_->Connect(settings_.address, settings_.port);
    session_->timeoutMs = timeout;  // once connected, silences count with the full time-out
    // Goes through OnLost too, so a loopback address that fails at once still gets the fallback.
    if (!started) OnLost("the address " + settings_.Display() + " can't be reached");
}

void NetworkClient::Wire() {
    engine::ENetNetworkSession& s = *session_;
    s.spawner = [this](const std::string& prefab, const engine::Vector3& position, const engine::Quaternion& rotation) {
        return Spawn(prefab, position, rotation);
    };
    s.OnConnectedToMaster = [this] {
        phase_ = Phase::InLobby;
        status_ = embedded_ ? "Connected: this game serves the arena" : "Connected";
        Tell([](NetworkCallbacks& l) { l.OnConnectedToMaster(); });
    };
    s.OnJoinedLobby = [this] { Tell([](NetworkCallbacks& l) { l.OnJoinedLobby(); }); };
    s.OnJoinedRoom = [this] {
        phase_ = Phase::InRoom;
        status_ = "In room " + session_->room() + ", taking off...";
        // Forget the previous room's scene, or Update could take a pending level for one already
        // loaded.
        roomScene_.clear();
        Tell([](NetworkCallbacks& l) { l.OnJoinedRoom(); });
    };
    // A refused create or join changes only the status. The phase stays as it was, so the player
    // can try again.
    s.OnCreateRoomFailed = [this](const std::string& reason) {
        status_ = "Can't create it: " + reason;
        Tell([&](NetworkCallbacks& l) { l.OnCreateRoomFailed(reason); });
    };
    s.OnJoinRoomFailed = [this](const std::string& reason) {
        status_ = "Can't join it: " + reason;
        Tell([&](NetworkCallbacks& l) { l.OnJoinRoomFailed(reason); });
    };
    s.OnSceneLoad = [this](const std::string& scene) { OnScene(scene); };
    s.OnDisconnected = [this](const std::string& reason) { OnLost(reason); };
}

// Before a connection exists, the first failure on loopback starts the in-process service and asks
// Update to reconnect, without telling the listeners. Any other loss sets Failed and tells them;
// the menu is opened only if a lobby or room had been reached.
void NetworkClient::OnLost(const std::string& reason) {
    // Read now, because phase_ is overwritten below.
    const bool wasConnected = phase_ == Phase::InLobby || phase_ == Phase::InRoom;
    if (!wasConnected && settings_.IsLoopback() && !triedServing_) {
        // Nothing serves loopback: serve the arena here and join it. When the port was taken meanwhile
        // (another game started serving), that one is tried instead.
        triedServing_ = true;
        embedded_ = std::make_unique<EmbeddedRoomService>();
        if (embedded_->Start(settings_.port)) {
            Debug::Log("Multiplayer: no service answers at ", settings_.Display(),
                       "; serving the arena from this game");
        } else {
            embedded_.reset();
        }
        reconnect_ = true;
        return;
    }
    phase_ = Phase::Failed;
    status_ = reason;
    Tell([&](NetworkCallbacks& l) { l.OnDisconnected(reason); });
    if (!wasConnected) Debug::Log("Multiplayer: ", reason);
    if (wasConnected) {
        Debug::Log("Multiplayer: ", reason, "; back to the menu");
        engine::Time::SetTimeScale(1);
        engine::SceneManager::LoadScene(0);
        Leave();
    }
}

void NetworkClient::OnScene(const std::string& scene) {
    // Recorded even when the scene is already open, because Update compares it with pendingLevel_.
    roomScene_ = scene;
    if (engine::Engine::Current().world().sceneName() == scene) return;
    engine::Time::SetTimeScale(1);
    engine::SceneManager::LoadScene(scene);
}

void NetworkClient::Update() {
    if (engine::Engine::Current().world().sceneBuildIndex() == 0) {
        Leave();  // the menu: the arena is over for this player
        return;
    }
    // Done before Poll, so the session is replaced outside its own callbacks.
    if (reconnect_) {
        reconnect_ = false;
        ConnectSession();
    }
    if (!session_) return;
    session_->Poll(SteadySeconds());
    // Poll may have run callbacks, so the session is checked again. A level asked for before the
    // room is joined waits here. If the room is already in that scene, the request is dropped
    // unsent.
    if (!pendingLevel_.empty() && session_ && session_->inRoom()) {
        if (roomScene_ != pendingLevel_) session_->LoadScene(pendingLevel_);
        pendingLevel_.clear();
    }
}

void NetworkClient::OnDestroy() {
    // Only the registered client clears the reference, so another instance's end doesn't disturb
    // it.
    if (instance_.get() == this) instance_ = nullptr;
    // The session goes before the service, which may be the one it is connected to.
    session_.reset();
    embedded_.reset();
}

void NetworkClient::CreateRoom(const std::string& name) {
    if (session_) session_->CreateRoom(name);
}

void NetworkClient::JoinRoom(const std::string& name) {
    if (session_) session_->JoinRoom(name);
}

void NetworkClient::LoadLevel(const std::string& scene) { pendingLevel_ = scene; }

GameObject* NetworkClient::Instantiate(const std::string& prefab, const engine::Vector3& position,
                                       const engine::Quaternion& rotation) {
    if (!session_ || !session_->inRoom()) return nullptr;
    // The flag is up only during this call, so that Spawn can tell this peer's own object from a
    // copy of another peer's. Outside a room nothing is made and the result is null.
    localSpawn_ = true;
    GameObject* object = session_->Instantiate(prefab, position, rotation);
    localSpawn_ = false;
    return object;
}

void NetworkClient::Destroy(GameObject& object) {
    if (session_) {
        session_->Destroy(object);
    } else {
        // Without a session there are no peers to tell, so the object is simply removed here.
        Object::Destroy(&object);
    }
}

// The session is only disconnected here and not reset, since OnLost can call this from inside one
// of the session's callbacks. OnDestroy frees it.
void NetworkClient::Leave() {
    if (session_) session_->Disconnect();
    phase_ = Phase::Idle;
    Object::Destroy(gameObject());
}

GameObject* NetworkClient::Spawn(const std::string& prefab, const engine::Vector3& position,
                                 const engine::Quaternion& rotation) {
    if (!engine::SceneManager::HasInstance()) return nullptr;
    GameObject* original = nullptr;
    try {
        // The name "Jet" would load "network/Jet". A failed load is logged and returned as null,
        // so the exception doesn't pass up through the session.
        original = engine::SceneManager::Instance().prefabs().Get(PrefabPath(prefab));
    } catch (const engine::LoadError& error) {
        Debug::LogWarning("Multiplayer: prefab '", prefab, "' couldn't be loaded: ", error.what());
        return nullptr;
    }
    GameObject* object = Object::Instantiate(original, position, rotation);
    // Another peer's object: its own parts stand down before they start.
    static const engine::Name onForeignCopy("OnForeignCopy");
    if (object && !localSpawn_) object->SendMessage(onForeignCopy);
    return object;
}

}  // namespace game
