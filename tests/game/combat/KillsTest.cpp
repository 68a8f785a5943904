// Deaths with consequences: kills scored by the player's aircraft, and the player's own death.
#include "engine/net/NetworkSession.h"
#include "engine/net/NetworkView.h"
#include "game/combat/EnemyDead.h"
#include "game/combat/PlayerDead.h"
#include "game/combat/PlayerManager.h"
#include "game/mission/PrefKeys.h"
#include "tests/game/combat/CombatFixture.h"

namespace combat_test {
namespace {

using game::EnemyDead;
using game::PlayerDead;

// The receivers under test, EnemyDead and PlayerDead, sit beside a DamageManager and react to its
// death. Tests build their objects, step the world once, and only then deal the damage.
class KillsTest : public CombatTest {
protected:
    // The player's aircraft as a killer: only its marker matters, and the marker is kept asleep
    // (an inactive object) so its own start-up, which belongs to the views code, stays out.
    static GameObject* PlayerAircraft() {
        GameObject* hawk = GameObject::Create("Hawk");
        // Inactive before the marker is added; the other way round, the component would join an
        // active object and could start up.
        hawk->SetActive(false);
        hawk->AddComponent<game::PlayerManager>();
        return hawk;
    }
    // With 100 points, the tests' hit of 100 brings it to exactly 0, which already counts as dead.
    DamageManager* Enemy(int scoreAdd = 250) {
        DamageManager* dm = Target("Bandit", 100);
        dm->gameObject()->AddComponent<EnemyDead>()->ScoreAdd = scoreAdd;
        return dm;
    }
};

// A kill adds one, not ScoreAdd: 0 and 9999 both give 1. The count is kept by the game manager,
// the mission and the saved preferences, and all of them have to agree.
TEST_F(KillsTest, OnlyAKillByThePlayersAircraftCountsWhateverTheScore) {
    struct Case {
        const char* killer;
        int scoreAdd;
        int kills;
    };
    const Case cases[] = {
        // "itself": a crash or the boundary
        {"player", 250, 1}, {"player", 0, 1}, {"player", 9999, 1}, {"itself", 250, 0}, {"ai", 250, 0}, {"none", 250, 0},
    };
    for (const Case& c : cases) {
        Flight flight = Flight::Make();
        DamageManager* enemy = Enemy(c.scoreAdd);
        GameObject* ai = GameObject::Create("Viper");
        world.Step();
        // Preferences are not part of the flight that each case builds anew, so the saved count is
        // set back here.
        PlayerPrefs::SetInt(game::PrefKeys::kill, 0);
        const std::string who = c.killer;
        GameObject* killer = who == "player"   ? PlayerAircraft()
                             : who == "itself" ? enemy->gameObject()
                             : who == "ai"     ? ai
                                               : nullptr;
        enemy->ApplyDamage({100, killer});
        EXPECT_EQ(flight.manager->Killed, c.kills) << c.killer << " " << c.scoreAdd;
        EXPECT_EQ(mission->KillCount, c.kills) << c.killer;
        EXPECT_EQ(PlayerPrefs::GetInt(game::PrefKeys::kill), c.kills) << c.killer;
        world.Step();
        flight.DestroyAll();
        Object::Destroy(ai);
        // The other killers need nothing more: "ai" was destroyed just above, "itself" is the dead
        // enemy and "none" is null.
        if (who == "player") Object::Destroy(killer);
        // The mission belongs to the fixture and lasts through all the cases, so its count is set
        // back by hand. The step then lets the destroyed objects go before the next case builds
        // its own.
        mission->KillCount = 0;
        world.Step();
    }
}

// The world is not stepped between the hits, so the enemy is still there to receive the second and
// third. Its points have already run out, and the kill must not be scored again.
TEST_F(KillsTest, AnEnemyLeftAtZeroAndHitAgainCountsOnce) {
    Flight flight = Flight::Make();
    DamageManager* enemy = Enemy();
    GameObject* hawk = PlayerAircraft();
    world.Step();
    enemy->ApplyDamage({100, hawk});  // exactly 0: dead
    enemy->ApplyDamage({100, hawk});  // the same frame, before its removal
    enemy->ApplyDamage({100, hawk});
    EXPECT_EQ(flight.manager->Killed, 1);
}

// A null killer has to end the flight just as a named one does: the game over panel opens and play
// stops.
TEST_F(KillsTest, ThePlayersDeathEndsTheFlightWhoeverTheKiller) {
    for (bool withKiller : {false, true}) {
        Flight flight = Flight::Make();
        DamageManager* player = Target("Hawk", 100);
        player->gameObject()->AddComponent<PlayerDead>();
        GameObject* viper = GameObject::Create("Viper");
        world.Step();
        player->ApplyDamage({100, withKiller ? viper : nullptr});
        EXPECT_TRUE(flight.gameOverPop->activeSelf()) << withKiller;
        EXPECT_FALSE(flight.play->Active) << withKiller;
        EXPECT_EQ(Deaths(player).size(), 1u) << "the base receiver stays one call";
        world.Step();
        Object::Destroy(viper);
        flight.DestroyAll();
        world.Step();
    }
}

// For its own aircraft this peer ends the flight and sends one RPC_AddKill through the killer's
// view. For peer 2's aircraft it does neither; if each peer reported the same death, the killer
// would be credited several times.
TEST_F(KillsTest, InANetworkedFlightOnlyTheLocalPlayersOwnDeathEndsTheFlightAndAnotherPlayersKillGoesToThem) {
    struct Case {
        int owner;  // of the dying aircraft; this peer is 1
        bool gameOver;
        int killCalls;  // "RPC_AddKill" sent through the killer's view
    };
    const Case cases[] = {{1, true, 1}, {2, false, 0}};
    for (const Case& c : cases) {
        // A new session for each case, so the calls counted below come from this case alone.
        RecordingNetworkSession session(1);
        Flight flight = Flight::Make();
        DamageManager* player = Target("Hawk", 100);
        auto* view = player->gameObject()->AddComponent<NetworkView>();
        view->viewID = 1001;
        view->ownerPeer = c.owner;
        player->gameObject()->AddComponent<PlayerDead>();
        GameObject* viper = GameObject::Create("Viper");  // another player's jet, as this peer sees it
        auto* viperView = viper->AddComponent<NetworkView>();
        viperView->viewID = 3001;
        viperView->ownerPeer = 3;
        world.Step();
        // Sent straight to the receivers, because damage to an aircraft owned by another peer is
        // passed on to that peer and would not kill the copy here.
        player->gameObject()->SendMessage("OnDead", viper);
        EXPECT_EQ(flight.gameOverPop->activeSelf(), c.gameOver) << "owner " << c.owner;
        EXPECT_EQ(session.CountOf("RPC_AddKill"), c.killCalls) << "owner " << c.owner;
        Object::Destroy(viper);
        Object::Destroy(player->gameObject());
        flight.DestroyAll();
        world.Step();
    }
}

// Flight::Make is left out, so there is no manager to find. Both receivers have to get through the
// death without one, each logging a line with its own object's name.
TEST_F(KillsTest, WithoutAGameManagerADeathIsALogLine) {
    DamageManager* enemy = Enemy();
    DamageManager* player = Target("Hawk", 100);
    player->gameObject()->AddComponent<PlayerDead>();
    world.Step();
    enemy->ApplyDamage({100, PlayerAircraft()});
    player->ApplyDamage({100, nullptr});
    EXPECT_TRUE(world.log().Contains("EnemyDead on 'Bandit': no GameManager"));
    EXPECT_TRUE(world.log().Contains("PlayerDead on 'Hawk': no GameManager"));
}

}  // namespace
}  // namespace combat_test
