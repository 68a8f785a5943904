#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/net/ENetNetworkSession.h"
#include "game/combat/DamagePackage.h"
#include "game/multiplayer/EmbeddedRoomService.h"
#include "tests/support/TestWorld.h"

namespace arena_test {

// What a bare peer's object heard: the arena's remote calls with their arguments.
class Heard : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<Heard>& t);
    std::vector<std::string> calls;
    std::vector<game::DamagePackage> damage;

private:
    void RPC_ApplyDamage(game::DamagePackage dm);
    void RPC_AddKill() { calls.push_back("RPC_AddKill"); }
    void RPC_Shoot(int index) { calls.push_back("RPC_Shoot " + std::to_string(index)); }
    void RPC_Wreck() { calls.push_back("RPC_Wreck"); }
    void RPC_OnFire() { calls.push_back("RPC_OnFire"); }
};

// Another player on the same service, without a game of its own: a session whose objects are bare
// (a NetworkView and a Heard) in the test's world, polled as its own current session.
struct Peer {
    std::unique_ptr<engine::ENetNetworkSession> session;
    std::vector<engine::Ref<engine::GameObject>> made;  // every object its spawner made, in order
    std::vector<std::string> said;                      // its callbacks, in order

    engine::GameObject* CopyOwnedBy(int peer) const;  // its live copy of an object of that peer
    engine::GameObject* Jet() const;                  // its own live object
    bool Said(std::string_view text) const;
};

// The game in a headless world, its room service on a free loopback port in-process (the game's own
// embedded service), and bare peers beside it. Everything is real ENet; pumping steps the world
// and polls the peers until a condition holds, bounded by real time.
class ArenaTest : public ::testing::Test {
protected:
    ArenaTest();
    ~ArenaTest() override;

    Peer& AddPeer(std::uint16_t port = 0);  // connected and in the lobby (of the fixture's service by default)
    bool PumpUntil(const std::function<bool()>& done, double seconds = 10.0);
    void Pump(int rounds);

    // The game through its chain into room "Test" and the arena, by the lobby's create or join button. Its
    // jet is then held where it is: frames here run far faster than the network's clock, and a jet left
    // flying would leave the area or meet a hill long before a pose is sent.
    void GameToArena(bool create);
    engine::GameObject* GameJet() const;  // the game's own live jet
    static void HoldStill(engine::GameObject& jet);
    engine::GameObject* GameCopyOf(const Peer& peer);  // the game's copy of the peer's jet
    int GamePeer() const;
    int PeerId(const Peer& peer) const { return peer.session->localPeer(); }

    void UseService(const std::string& hostAndPort);  // where the game's settings point
    // Runs what a bare peer does (its remote calls) with that peer's session as the current one.
    void AsPeer(Peer& peer, const std::function<void()>& act);

    testing_support::TestWorld world;
    std::unique_ptr<game::EmbeddedRoomService> service;
    std::vector<std::unique_ptr<Peer>> peers;

private:
    std::optional<std::string> service_;  // CONTRAIL_SERVICE before the test, put back after it
};

}  // namespace arena_test
