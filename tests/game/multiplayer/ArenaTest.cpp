// The online arena end to end on real ENet over loopback: the game's chain in a headless world, its
// room service in-process, and bare peers that play the other players.
#include <algorithm>
#include <set>

#include "engine/assets/SceneManager.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/combat/DamageManager.h"
#include "game/combat/GameManager.h"
#include "game/combat/PlayerManager.h"
#include "game/flight/DamageBase.h"
#include "game/flight/FlightSystem.h"
#include "game/flight/FlightView.h"
#include "game/flight/PlayerController.h"
#include "game/flight/WeaponController.h"
#include "game/mission/MissionInfo.h"
#include "game/multiplayer/CreateAndJoinRooms.h"
#include "game/multiplayer/NetworkClient.h"
#include "game/multiplayer/NetworkedAircraft.h"
#include "game/multiplayer/SpawnPlayer.h"
#include "tests/game/multiplayer/ArenaFixture.h"
#include "tests/support/LevelCheck.h"

namespace arena_test {
namespace {

using namespace engine;

class Arena : public ArenaTest {
protected:
    // A bare peer joins "Test" and flies a jet of its own there.
    Peer& Joined(const Vector3& at = Vector3(0, 600, 0)) {
        Peer& peer = AddPeer();
        peer.session->JoinRoom("Test");
        EXPECT_TRUE(PumpUntil([&] { return peer.session->inRoom(); }));
        peer.session->Instantiate("ArenaJet", at, Quaternion::identity);
        EXPECT_TRUE(PumpUntil([&] { return GameCopyOf(peer) != nullptr && peer.CopyOwnedBy(GamePeer()); }));
        return peer;
    }
    game::DamageManager* GameDamage() { return GameJet() ? GameJet()->GetComponent<game::DamageManager>() : nullptr; }
};

TEST_F(Arena, TheFirstCreatesTestTheSecondJoinsAndASecondCreateFailsLeavingTheLobbyAsItWas) {
    for (bool gameFirst : {true, false}) {
        SCOPED_TRACE(gameFirst ? "the game creates" : "a peer creates");
        Peer& other = AddPeer();
        if (gameFirst) {
            GameToArena(true);
            other.session->CreateRoom("Test");
            ASSERT_TRUE(PumpUntil([&] { return other.Said("create failed"); }));
            EXPECT_FALSE(other.session->inRoom());
            other.session->JoinRoom("Test");
            ASSERT_TRUE(PumpUntil([&] { return other.session->inRoom(); }));
        } else {
            other.session->CreateRoom("Test");
            ASSERT_TRUE(PumpUntil([&] { return other.session->inRoom(); }));
            ASSERT_TRUE(world.LoadScene("LoadingMultiplayer"));
            ASSERT_TRUE(PumpUntil([] { return SceneManager::GetActiveScene().name == "LobbyScene"; }));
            Pump(1);
            Object::FindObjectOfType<game::CreateAndJoinRooms>()->CreateRoom();
            ASSERT_TRUE(PumpUntil(
                [] { return game::NetworkClient::Get()->status().find("Can't create") != std::string::npos; }));
            Pump(5);
            EXPECT_EQ(SceneManager::GetActiveScene().name, "LobbyScene") << "a failed create stays in the lobby";
            EXPECT_FALSE(game::NetworkClient::Get()->inRoom());
            Object::FindObjectOfType<game::CreateAndJoinRooms>()->JoinRoom();
            ASSERT_TRUE(
                PumpUntil([this] { return SceneManager::GetActiveScene().name == "Multiplayer" && GameJet(); }));
        }
        // Both in the room; the game's jet reaches the other, who sees it owned by the game's peer.
        ASSERT_TRUE(PumpUntil([&] { return other.CopyOwnedBy(GamePeer()) != nullptr; }));
        EXPECT_EQ(other.session->otherPlayers(), std::vector<int>{GamePeer()});
        game::NetworkClient::Get()->Leave();
        peers.clear();
        ASSERT_TRUE(world.LoadScene("DemoScene"));
        Pump(3);
    }
}

TEST_F(Arena, AnotherPlayersJetIsATargetMovedByReplicationAndTheGamesOwnIsFlownHere) {
    GameToArena(true);
    Peer& other = Joined(Vector3(200, 600, 0));
    GameObject* copy = GameCopyOf(other);
    ASSERT_NE(copy, nullptr);
    // The copy: no player parts, an enemy to weapons and radar, kinematic; the rig keeps the game's jet.
    EXPECT_EQ(copy->GetComponent<game::PlayerManager>(), nullptr);
    EXPECT_EQ(copy->GetComponent<game::PlayerController>(), nullptr);
    EXPECT_EQ(copy->tag(), "Enemy");
    EXPECT_TRUE(copy->GetComponent<Rigidbody>()->isKinematic);
    EXPECT_EQ(Object::FindObjectOfType<game::FlightView>()->Target.get(), GameJet());
    EXPECT_EQ(Object::FindObjectsOfType<game::PlayerManager>().size(), 1u);

    // The other player moves its jet; the copy here follows, a little behind.
    other.Jet()->transform()->SetPosition(Vector3(800, 650, 300));
    EXPECT_TRUE(
        PumpUntil([&] { return Vector3::Distance(copy->transform()->position(), Vector3(800, 650, 300)) < 1.0f; }));
    // The game's own jet is flown here (its controls and flight model are its own) and its pose reaches the
    // other; held still at a new place, the other's copy settles there.
    GameObject* mine = GameJet();
    EXPECT_TRUE(mine->GetComponent<game::PlayerController>()->enabled());
    mine->transform()->SetPosition(Vector3(-500, 700, 900));
    EXPECT_TRUE(PumpUntil([&] {
        GameObject* seen = other.CopyOwnedBy(GamePeer());
        return seen && Vector3::Distance(seen->transform()->position(), Vector3(-500, 700, 900)) < 1.0f;
    }));
}

TEST_F(Arena, DamageTravelsBothWaysAndIsAppliedByTheOwnerOnly) {
    GameToArena(true);
    Peer& other = Joined();
    game::DamageManager* mine = GameDamage();
    ASSERT_NE(mine, nullptr);
    const int hp = mine->HP;

    // The other player's shot hits the game's jet on the other peer: the call reaches the owner.
    GameObject* seen = other.CopyOwnedBy(GamePeer());
    AsPeer(other, [&] {
        seen->GetComponent<NetworkView>()->RPC("RPC_ApplyDamage", RpcTarget::Others,
                                               game::DamagePackage{30, other.Jet()});
    });
    ASSERT_TRUE(PumpUntil([&] { return mine->HP != hp; }));
    EXPECT_EQ(mine->HP, hp - 30);
    auto* heardOnSeen = seen->GetComponent<Heard>();
    AsPeer(other, [&] {
        seen->GetComponent<NetworkView>()->RPC("RPC_ApplyDamage", RpcTarget::Others,
                                               game::DamagePackage{30, other.Jet()});
    });
    ASSERT_TRUE(PumpUntil([&] { return !heardOnSeen->calls.empty(); }));
    EXPECT_EQ(mine->HP, hp - 60);
    EXPECT_EQ(heardOnSeen->calls, std::vector<std::string>{"RPC_OnFire"}) << "below half it burns, on every peer";

    // The game's shot hits the other's copy here: nothing changes here, the owner hears it with the shooter.
    GameObject* copy = GameCopyOf(other);
    copy->SendMessage("ApplyDamage", game::DamagePackage{25, GameJet()});
    EXPECT_EQ(copy->GetComponent<game::DamageManager>()->HP, copy->GetComponent<game::DamageManager>()->hpMax());
    auto* heard = other.Jet()->GetComponent<Heard>();
    ASSERT_TRUE(PumpUntil([&] { return !heard->damage.empty(); }));
    EXPECT_EQ(heard->calls, std::vector<std::string>{"RPC_ApplyDamage 25"});
    EXPECT_EQ(heard->damage[0].Owner.get(), other.CopyOwnedBy(GamePeer()))
        << "the shooter, as the victim's peer knows it";
}

TEST_F(Arena, ShotsAreShownOnTheOtherPeersAndDoNoHarmThere) {
    GameToArena(true);
    Peer& other = Joined();
    // The game's jet fires: the other peer hears the launch on its copy.
    GameJet()->GetComponent<game::WeaponController>()->LaunchWeapon(0);
    auto* heardOnCopy = other.CopyOwnedBy(GamePeer())->GetComponent<Heard>();
    ASSERT_TRUE(PumpUntil([&] { return !heardOnCopy->calls.empty(); }));
    EXPECT_EQ(heardOnCopy->calls, std::vector<std::string>{"RPC_Shoot 0"});

    // The other's launch shows here as a projectile from its copy that carries no damage.
    AsPeer(other, [&] { other.Jet()->GetComponent<NetworkView>()->RPC("RPC_Shoot", RpcTarget::Others, 1); });
    GameObject* copy = GameCopyOf(other);
    auto harmlessShotFrom = [&] {
        for (auto* damage : Object::FindObjectsOfType<game::DamageBase>())
            if (damage->Owner.get() == copy && damage->Damage == 0) return true;
        return false;
    };
    EXPECT_TRUE(PumpUntil(harmlessShotFrom));
}

TEST_F(Arena, AKillCountsForTheKillerTheDeadJetGoesFromEveryPeerAndRespawnFliesAgain) {
    GameToArena(true);
    Peer& other = Joined();
    auto* manager = Object::FindObjectOfType<game::GameManager>();
    ASSERT_NE(manager, nullptr);

    // The game shoots the other down: the victim's peer tells the killer's, whose manager counts it.
    GameObject* killer = other.CopyOwnedBy(GamePeer());
    AsPeer(other, [&] { killer->GetComponent<NetworkView>()->RPC("RPC_AddKill", RpcTarget::Others); });
    ASSERT_TRUE(PumpUntil([&] { return manager->Killed == 1; }));

    // The other shoots the game down: game over here, the kill goes to the other's jet, the wreck and
    // the removal reach the other.
    GameObject* mine = GameJet();
    Ref<GameObject> seen(other.CopyOwnedBy(GamePeer()));
    AsPeer(other, [&] {
        seen->GetComponent<NetworkView>()->RPC("RPC_ApplyDamage", RpcTarget::Others,
                                               game::DamagePackage{1000, other.Jet()});
    });
    auto* heardOnOwn = other.Jet()->GetComponent<Heard>();
    ASSERT_TRUE(PumpUntil([&] { return !seen && !heardOnOwn->calls.empty(); }));
    EXPECT_FALSE(Ref<GameObject>(mine));
    EXPECT_TRUE(manager->GameOverPop->activeSelf());
    EXPECT_EQ(heardOnOwn->calls, std::vector<std::string>{"RPC_AddKill"});

    // The panel's RESPAWN flies a new jet, which reaches the other too.
    Button* respawn = nullptr;
    for (auto* button : manager->GameOverPop->GetComponentsInChildren<Button>())
        if (button->gameObject()->name() == "Restart") respawn = button;
    ASSERT_NE(respawn, nullptr);
    EXPECT_EQ(respawn->GetComponentInChildren<Text>()->Content, "RESPAWN");
    respawn->Click();
    Pump(1);
    EXPECT_NE(GameJet(), nullptr);
    EXPECT_FALSE(manager->GameOverPop->activeSelf());
    EXPECT_TRUE(PumpUntil([&] { return other.CopyOwnedBy(GamePeer()) != nullptr; }));
}

TEST_F(Arena, ARespawnDrawsAFreshPointAndOneSpawnPointPutsEveryJetThere) {
    GameToArena(true);
    auto* spawner = Object::FindObjectOfType<game::SpawnPlayer>();
    ASSERT_NE(spawner, nullptr);
    ASSERT_GE(spawner->Positions.size(), 2u);
    std::vector<Vector3> points;
    for (const auto& p : spawner->Positions) points.push_back(p->position());
    auto pointOf = [&](GameObject* jet) {
        for (std::size_t i = 0; i < points.size(); ++i)
            if (Vector3::Distance(jet->transform()->position(), points[i]) < 0.01f) return static_cast<int>(i);
        return -1;
    };
    std::set<int> drawn;
    for (int respawn = 0; respawn < 12; ++respawn) {
        Ref<GameObject> old(GameJet());
        old->GetComponent<game::DamageManager>()->ApplyDamage({1000, nullptr});
        Pump(1);
        ASSERT_FALSE(old) << "the dead jet is gone before the respawn";
        spawner->Spawn();
        GameObject* jet = GameJet();
        ASSERT_NE(jet, nullptr);
        const int at = pointOf(jet);
        EXPECT_GE(at, 0) << "respawn " << respawn;
        drawn.insert(at);
        Pump(1);
        EXPECT_EQ(Object::FindObjectOfType<game::FlightView>()->Target.get(), jet) << "the rig takes the new jet";
    }
    EXPECT_GE(drawn.size(), 2u) << "fresh draws land on more than one point";

    spawner->Positions.resize(1);
    for (int respawn = 0; respawn < 3; ++respawn) {
        GameJet()->GetComponent<game::DamageManager>()->ApplyDamage({1000, nullptr});
        Pump(1);
        spawner->Spawn();
        EXPECT_EQ(pointOf(GameJet()), 0);
    }
}

TEST_F(Arena, ALeaversJetGoesFromEveryOtherPeer) {
    GameToArena(true);
    Peer& leaver = Joined(Vector3(100, 600, 0));
    Peer& stayer = Joined(Vector3(-100, 600, 0));
    ASSERT_TRUE(PumpUntil([&] { return stayer.CopyOwnedBy(PeerId(leaver)) && leaver.CopyOwnedBy(PeerId(stayer)); }));
    Ref<GameObject> onGame(GameCopyOf(leaver));
    Ref<GameObject> onStayer(stayer.CopyOwnedBy(PeerId(leaver)));
    leaver.session->Disconnect();
    EXPECT_TRUE(PumpUntil([&] { return !onGame && !onStayer; }));
    EXPECT_NE(GameCopyOf(stayer), nullptr);
    EXPECT_NE(GameJet(), nullptr);
}

TEST_F(Arena, TheChainsScenesRunCleanAndTheArenaFliesOfflineWhenOpenedByItself) {
    for (const char* scene : {"LoadingMultiplayer", "LobbyScene", "Multiplayer"}) {
        ASSERT_TRUE(world.LoadScene(scene)) << world.scenes().lastError();
        Pump(5);
    }
    // In the arena without a room: the jet flies as in any level, under the level's kind.
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Multiplayer");
    ASSERT_NE(GameJet(), nullptr);
    EXPECT_TRUE(world.log().Contains("SpawnPlayer: not in a room; 'ArenaJet' flies offline"));
    EXPECT_EQ(game::MissionInfo::instance->mission, game::MissionInfo::Mission::Multiplayer);
    for (const std::string& line : testing_support::DiagnosticLines(world.log())) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace arena_test
