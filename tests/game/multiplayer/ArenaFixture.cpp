#include "tests/game/multiplayer/ArenaFixture.h"

#include <chrono>
#include <cstdlib>

#include "engine/assets/SceneManager.h"
#include "engine/core/Describe.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/PlayerManager.h"
#include "game/flight/FlightSystem.h"
#include "game/multiplayer/CreateAndJoinRooms.h"
#include "game/multiplayer/NetworkClient.h"
#include "game/multiplayer/NetworkedAircraft.h"

namespace arena_test {

using namespace engine;

void Heard::Describe(TypeInfo<Heard>& t) {
    t.Method("RPC_ApplyDamage", &Heard::RPC_ApplyDamage)
        .Method("RPC_AddKill", &Heard::RPC_AddKill)
        .Method("RPC_Shoot", &Heard::RPC_Shoot)
        .Method("RPC_Wreck", &Heard::RPC_Wreck)
        .Method("RPC_OnFire", &Heard::RPC_OnFire);
}

void Heard::RPC_ApplyDamage(game::DamagePackage dm) {
    calls.push_back("RPC_ApplyDamage " + std::to_string(dm.Damage));
    damage.push_back(dm);
}

GameObject* Peer::CopyOwnedBy(int peer) const {
    for (const auto& object : made) {
        if (!object) continue;
        const auto* view = object->GetComponent<NetworkView>();
        if (view && view->ownerPeer == peer && peer != session->localPeer()) return object.get();
    }
    return nullptr;
}

GameObject* Peer::Jet() const {
    for (const auto& object : made) {
        if (!object) continue;
        const auto* view = object->GetComponent<NetworkView>();
        if (view && view->ownerPeer == session->localPeer()) return object.get();
    }
    return nullptr;
}

bool Peer::Said(std::string_view text) const {
    for (const std::string& s : said)
        if (s.find(text) != std::string::npos) return true;
    return false;
}

ArenaTest::ArenaTest() {
    if (const char* before = std::getenv("CONTRAIL_SERVICE")) service_ = before;
    TypeRegistry::Instance().Register<Heard>("Heard");
    service = std::make_unique<game::EmbeddedRoomService>();
    EXPECT_TRUE(service->Start(0));
    UseService("127.0.0.1:" + std::to_string(service->port()));
}

ArenaTest::~ArenaTest() {
    if (game::NetworkClient* client = game::NetworkClient::Get()) client->Leave();
    peers.clear();
    world.Step();
    service.reset();
    if (service_) {
        setenv("CONTRAIL_SERVICE", service_->c_str(), 1);
    } else {
        unsetenv("CONTRAIL_SERVICE");
    }
}

void ArenaTest::UseService(const std::string& hostAndPort) { setenv("CONTRAIL_SERVICE", hostAndPort.c_str(), 1); }

void ArenaTest::AsPeer(Peer& peer, const std::function<void()>& act) {
    NetworkSession* game = (NetworkSession::HasInstance() ? &NetworkSession::Instance() : nullptr);
    NetworkSession::Use(peer.session.get());
    act();
    NetworkSession::Use(game);
}

Peer& ArenaTest::AddPeer(std::uint16_t port) {
    NetworkSession* game = (NetworkSession::HasInstance() ? &NetworkSession::Instance() : nullptr);
    auto peer = std::make_unique<Peer>();
    Peer* p = peer.get();
    p->session = std::make_unique<ENetNetworkSession>();
    ENetNetworkSession& s = *p->session;
    s.timeoutMs = 1000;
    s.spawner = [p](const std::string& prefab, const Vector3& position, const Quaternion& rotation) {
        GameObject* object = GameObject::Create("Peer " + prefab);
        object->AddComponent<NetworkView>();
        object->AddComponent<Heard>();
        object->transform()->SetPositionAndRotation(position, rotation);
        p->made.emplace_back(object);
        return object;
    };
    s.OnJoinedRoom = [p] { p->said.push_back("joined " + p->session->room()); };
    s.OnCreateRoomFailed = [p](const std::string& why) { p->said.push_back("create failed: " + why); };
    s.OnJoinRoomFailed = [p](const std::string& why) { p->said.push_back("join failed: " + why); };
    s.OnDisconnected = [p](const std::string& why) { p->said.push_back("lost: " + why); };
    NetworkSession::Use(game);
    EXPECT_TRUE(s.Connect("127.0.0.1", port ? port : service->port()));
    peers.push_back(std::move(peer));
    EXPECT_TRUE(PumpUntil([p] { return p->session->connected(); }));
    return *p;
}

bool ArenaTest::PumpUntil(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        Pump(1);
    }
    return true;
}

void ArenaTest::Pump(int rounds) {
    using namespace std::chrono;
    for (int i = 0; i < rounds; ++i) {
        world.Step();
        NetworkSession* game = (NetworkSession::HasInstance() ? &NetworkSession::Instance() : nullptr);
        const double now = duration<double>(steady_clock::now().time_since_epoch()).count();
        for (auto& peer : peers) {
            // Each peer decodes what it hears against its own objects.
            NetworkSession::Use(peer->session.get());
            peer->session->Poll(now);
        }
        NetworkSession::Use(game);
    }
}

void ArenaTest::GameToArena(bool create) {
    ASSERT_TRUE(world.LoadScene("LoadingMultiplayer")) << world.scenes().lastError();
    ASSERT_TRUE(PumpUntil([] { return SceneManager::GetActiveScene().name == "LobbyScene"; }));
    Pump(1);  // the lobby's components start
    auto* lobby = Object::FindObjectOfType<game::CreateAndJoinRooms>();
    ASSERT_NE(lobby, nullptr);
    if (create) {
        lobby->CreateRoom();
    } else {
        lobby->JoinRoom();
    }
    ASSERT_TRUE(PumpUntil([this] { return SceneManager::GetActiveScene().name == "Multiplayer" && GameJet(); }));
    HoldStill(*GameJet());
}

void ArenaTest::HoldStill(GameObject& jet) {
    if (auto* flight = jet.GetComponent<game::FlightSystem>()) flight->SetEnabled(false);
    if (auto* body = jet.GetComponent<Rigidbody>()) body->isKinematic = true;
}

GameObject* ArenaTest::GameJet() const {
    for (auto* manager : Object::FindObjectsOfType<game::PlayerManager>()) return manager->gameObject();
    return nullptr;
}

GameObject* ArenaTest::GameCopyOf(const Peer& peer) {
    for (auto* aircraft : Object::FindObjectsOfType<game::NetworkedAircraft>()) {
        const auto* view = aircraft->GetComponent<NetworkView>();
        if (aircraft->isForeign() && view && view->ownerPeer == peer.session->localPeer())
            return aircraft->gameObject();
    }
    return nullptr;
}

int ArenaTest::GamePeer() const {
    const NetworkSession* session = (NetworkSession::HasInstance() ? &NetworkSession::Instance() : nullptr);
    return session ? session->localPeer() : 0;
}

}  // namespace arena_test
