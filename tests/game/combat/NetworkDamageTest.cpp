// The networked damage path: every peer receives the remote calls, only the owner applies them.
#include "engine/net/NetworkSession.h"
#include "engine/net/NetworkView.h"
#include "game/combat/FlightOnHit.h"
#include "tests/game/combat/CombatFixture.h"

namespace combat_test {
namespace {

using game::FlightOnHit;

// Each test plays one peer. RecordingNetworkSession is given that peer's number and records the
// calls sent; a view's ownerPeer says whose aircraft it is. Where the two are equal the aircraft
// is this peer's own, otherwise it is a foreign copy.
class NetworkDamageTest : public CombatTest {
protected:
    // A networked aircraft owned by owner, seen from this peer.
    FlightOnHit* Networked(int owner) {
        // The 500 points here and the 100 damage below are behind most results in this file: one
        // hit leaves 400. The step comes last, so the aircraft runs its first frame with the view
        // already in place.
        DamageManager* dm = Target("Viper", 500);
        auto* view = dm->gameObject()->AddComponent<NetworkView>();
        view->viewID = 7;
        view->ownerPeer = owner;
        auto* hit = dm->gameObject()->AddComponent<FlightOnHit>();
        hit->Damage = 100;
        world.Step();
        return hit;
    }
    static int HP(const FlightOnHit* hit) { return hit->GetComponent<DamageManager>()->HP; }
};

TEST_F(NetworkDamageTest, OnlyTheOwningPeerAppliesTheDamageCall) {
    struct Case {
        int localPeer;
        int owner;
        int hpAfter;
    };
    // 500 - 30 = 470 where peer and owner match. The last two cases swap the numbers, which shows
    // that the comparison decides and not the owner being 1.
    const Case cases[] = {{1, 1, 470}, {1, 2, 500}, {2, 1, 500}};
    for (const Case& c : cases) {
        RecordingNetworkSession session(c.localPeer);
        FlightOnHit* hit = Networked(c.owner);
        GameObject* hawk = GameObject::Create("Hawk");
        hit->GetComponent<DamageManager>()->MP_ApplyDamage({30, hawk});
        // The call is sent even for a foreign copy: it goes to all peers, this one included, and
        // is dropped on arrival by a peer that is not the owner. The test stops if it is missing,
        // as the lines below index the first call.
        ASSERT_EQ(session.calls().size(), 1u);
        EXPECT_EQ(session.calls()[0].method, "RPC_ApplyDamage");
        EXPECT_EQ(session.calls()[0].viewID, 7);
        EXPECT_EQ(session.calls()[0].target, RpcTarget::All);
        EXPECT_EQ(HP(hit), c.hpAfter) << "peer " << c.localPeer << ", owner " << c.owner;
        Object::Destroy(hit->gameObject());
        Object::Destroy(hawk);
        world.Step();
    }
}

// 500 is all the points there are, so the same call kills this peer's aircraft and leaves the
// foreign copy untouched. Deaths gives the killer's name, which shows that the shooter survives
// the trip through the call.
TEST_F(NetworkDamageTest, AKillOnTheOwnerNamesTheShooterAndAForeignCopyStaysAlive) {
    RecordingNetworkSession session(1);
    FlightOnHit* mine = Networked(1);
    FlightOnHit* theirs = Networked(2);
    GameObject* hawk = GameObject::Create("Hawk");
    mine->GetComponent<DamageManager>()->MP_ApplyDamage({500, hawk});
    theirs->GetComponent<DamageManager>()->MP_ApplyDamage({500, hawk});
    EXPECT_EQ(Deaths(mine), (std::vector<std::string>{"Hawk"}));
    EXPECT_TRUE(Deaths(theirs).empty());
    EXPECT_EQ(HP(theirs), 500);
}

// RPC_Hit is sent whoever owns the aircraft. On the owner it leads to a second call carrying the
// damage, 500 - 100 = 400; on a foreign copy it ends there, without a log line.
TEST_F(NetworkDamageTest, ANetworkedHitCostsTwoCallsAndChangesOnlyTheOwnersPoints) {
    struct Case {
        int owner;
        int damageCalls;
        int hpAfter;
        bool logged;
    };
    const Case cases[] = {{1, 1, 400, true}, {2, 0, 500, false}};
    for (const Case& c : cases) {
        RecordingNetworkSession session(1);
        FlightOnHit* hit = Networked(c.owner);
        // The log belongs to the world that the cases share; a line left by the first case would
        // make the second look logged.
        world.log().Clear();
        hit->MP_Hit();
        EXPECT_EQ(session.CountOf("RPC_Hit"), 1) << c.owner;
        EXPECT_EQ(session.CountOf("RPC_ApplyDamage"), c.damageCalls) << c.owner;
        EXPECT_EQ(HP(hit), c.hpAfter) << c.owner;
        EXPECT_EQ(world.log().Contains("RPC Hit Viper"), c.logged) << c.owner;
        Object::Destroy(hit->gameObject());
        world.Step();
    }
}

TEST_F(NetworkDamageTest, OnlyTheOwnersOwnCrashCountsAndOnlyTheOwnerKeepsTheFlightArea) {
    struct Case {
        int owner;
        int hitCalls;     // "RPC_Hit" sent by this peer's copy crashing
        bool countsDown;  // the out-of-area countdown runs here
    };
    const Case cases[] = {{1, 1, true}, {2, 0, false}};
    mission->mission = MissionInfo::Mission::Multiplayer;
    for (const Case& c : cases) {
        RecordingNetworkSession session(1);
        FlightOnHit* hit = Networked(c.owner);
        Solid(hit->gameObject(), Vector3(2, 1, 3), true);
        GameObject* hill = Solid(GameObject::Create("Hill"), Vector3(40, 40, 4), false);
        hill->SetTag("Scene");
        hill->transform()->SetPosition(Vector3(0, 0, 8));
        // Flown along z at 40 units a second towards the hill at z 8, so the crash comes from the
        // physics and not from a direct call.
        hit->GetComponent<Rigidbody>()->SetVelocity(Vector3(0, 0, 40));
        world.Step(20);
        EXPECT_EQ(session.CountOf("RPC_Hit"), c.hitCalls) << "owner " << c.owner;
        Object::Destroy(hill);

        // Leaving the area: the owner's copy counts down to its penalty; another peer's copy never does.
        GameObject* area = GameObject::Create("Area");
        area->SetTag("Bound");
        area->transform()->SetPosition(Vector3(0, 1000, 0));
        auto* box = area->AddComponent<BoxCollider>();
        box->isTrigger = true;
        // Leaving the area is reported by hand, so the aircraft does not have to fly out of it.
        hit->OnTriggerExit(*box);
        // Read after the crash, so that the penalty is measured apart from the crash damage.
        const int before = HP(hit);
        // Just short of 15 seconds, then single frames until the points change, 60 at most.
        // Stopping at the first change keeps it to one penalty; a foreign copy goes through all 60
        // with its points still at 500.
        world.StepSeconds(14.9);
        for (int frame = 0; frame < 60 && HP(hit) == before; ++frame) world.Step();
        EXPECT_EQ(hit->timerOutOfBound() < 15.0f, c.countsDown) << "owner " << c.owner;
        EXPECT_EQ(HP(hit), c.countsDown ? before - 100 : 500) << "owner " << c.owner;
        // Still the number the crash caused: the owner takes the penalty for leaving the area
        // without sending another damage call.
        EXPECT_EQ(session.CountOf("RPC_ApplyDamage"), c.hitCalls) << "owner " << c.owner;
        Object::Destroy(hit->gameObject());
        Object::Destroy(area);
        world.Step();
    }
}

// MP_ApplyDamage sends to All, but a plain ApplyDamage on a foreign copy sends to Others: this
// peer is not the owner, so it has nothing to apply itself.
TEST_F(NetworkDamageTest, ADamagePackageThatReachesAForeignCopyGoesToItsOwnerAndChangesNothingHere) {
    RecordingNetworkSession session(1);
    FlightOnHit* theirs = Networked(2);
    GameObject* hawk = GameObject::Create("Hawk");
    theirs->gameObject()->SendMessage("ApplyDamage", game::DamagePackage{500, hawk});  // a shot hits the copy
    EXPECT_EQ(HP(theirs), 500);
    EXPECT_TRUE(Deaths(theirs).empty());
    ASSERT_EQ(session.calls().size(), 1u);
    EXPECT_EQ(session.calls()[0].method, "RPC_ApplyDamage");
    EXPECT_EQ(session.calls()[0].target, RpcTarget::Others);
}

TEST_F(NetworkDamageTest, TheOwnersDeathRemovesTheAircraftOnEveryPeer) {
    RecordingNetworkSession session(1);
    FlightOnHit* mine = Networked(1);
    // Taken before the death, because it turns false once the object is destroyed, while a raw
    // pointer could not be asked any more.
    Ref<GameObject> self(mine->gameObject());
    mine->GetComponent<DamageManager>()->ApplyDamage({500, nullptr});
    // Both calls go out at the moment of death, before the world is stepped; the aircraft itself
    // is gone after the step.
    EXPECT_EQ(session.CountOf("RPC_Wreck"), 1);
    EXPECT_EQ(session.CountOf("Destroy"), 1);
    world.Step();
    EXPECT_FALSE(self);
}

// Owner 0 and no session at all: the hit and its damage both run here, 500 - 100 = 400, so a
// flight without a network can use the same path.
TEST_F(NetworkDamageTest, WithoutASessionTheLocalPeerOwnsEveryView) {
    FlightOnHit* hit = Networked(0);
    hit->MP_Hit();
    EXPECT_EQ(HP(hit), 400);
}

TEST_F(NetworkDamageTest, WithoutANetworkViewTheNetworkedPathsSayWhyAndChangeNothing) {
    DamageManager* dm = Target("Lonely", 500);
    auto* hit = dm->gameObject()->AddComponent<FlightOnHit>();
    // Both networked calls need a view to send through. Without one each component logs a line
    // under its own name and returns with the points still at 500.
    world.Step();
    dm->MP_ApplyDamage({50, nullptr});
    hit->MP_Hit();
    EXPECT_EQ(dm->HP, 500);
    EXPECT_TRUE(world.log().Contains("DamageManager on 'Lonely': no NetworkView"));
    EXPECT_TRUE(world.log().Contains("FlightOnHit on 'Lonely': no NetworkView"));
}

}  // namespace
}  // namespace combat_test
