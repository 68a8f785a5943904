/*
 * Runs client sessions against a room service on loopback and checks what each peer is told and
 * shows. The tests take clients from the fixture, act on one of them, and let PumpUntil move
 * things forward until a condition holds; Settle lets time pass where the expected result is that
 * nothing more happens. Results are read from session events, views, service counters and log
 * lines. A remote call's handler reads its sender from the current global session, so tests that
 * send calls choose that session with NetworkSession::Use before they pump.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/Describe.h"
#include "engine/net/ENetNetworkSession.h"
#include "engine/net/NetworkView.h"
#include "tests/engine/net/NetFixture.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using net_testing::RawClient;
using net_testing::ServiceOnLoopback;
using testing_support::TestWorld;

namespace {

// Keeps the calls it answers and who sent them.
class Answering : public Behaviour {
public:
    // Registers the handler under the name the tests pass to SendRpc. The pointer to a private
    // method can be taken here because Describe is a member.
    static void Describe(TypeInfo<Answering>& t) { t.Method("RPC_Note", &Answering::RPC_Note); }
    std::vector<std::string> notes;

private:
    void RPC_Note(std::string text) {
        // The sender belongs to the current session, so the receiving one has to be current during
        // delivery. The cast relies on that session being an ENetNetworkSession; with no session
        // at all the note ends in "from -1".
        const int sender = NetworkSession::HasInstance()
                               ? static_cast<ENetNetworkSession&>(NetworkSession::Instance()).rpcSender()
                               : -1;
        notes.push_back(text + " from " + std::to_string(sender));
    }
};

// What a session has been told, in order.
struct Events {
    // The handlers keep this object's address and replace those the session had. An Events must
    // therefore stay in place while its session is pumped, and it misses whatever happened before
    // it was attached.
    explicit Events(ENetNetworkSession& s) {
        s.OnJoinedRoom = [this, &s] { said.push_back("joined " + s.room()); };
        s.OnCreateRoomFailed = [this](const std::string& why) { said.push_back("create failed: " + why); };
        s.OnJoinRoomFailed = [this](const std::string& why) { said.push_back("join failed: " + why); };
        s.OnSceneLoad = [this](const std::string& scene) { said.push_back("load " + scene); };
        s.OnDisconnected = [this](const std::string& why) { said.push_back("lost: " + why); };
    }
    // Matches any part of an entry, so "lost" finds a disconnect whatever its reason.
    bool Has(std::string_view text) const {
        for (const std::string& s : said)
            if (s.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> said;
};

// Gives each test its own world and service. Members are built in order and destroyed in reverse,
// so the world is there before the service and outlives it.
class RoomServiceTest : public ::testing::Test {
protected:
    // Two players in room "Test", the first its creator.
    void MeetInTest(ENetNetworkSession& first, ENetNetworkSession& second) {
        first.CreateRoom("Test");
        // The room has to exist before the second player asks for it, or the join could be refused
        // as naming no room.
        ASSERT_TRUE(net.PumpUntil([&] { return first.inRoom(); }));
        second.JoinRoom("Test");
        // The newcomer's own entry and the first player's news of it are separate events. Waiting
        // for both lets callers rely on either side.
        ASSERT_TRUE(net.PumpUntil([&] { return second.inRoom() && first.otherPlayers().size() == 1; }));
    }

    TestWorld world;
    ServiceOnLoopback net;
};

TEST_F(RoomServiceTest, RoomsAreMadeAndJoinedByNameAndEveryRefusalIsAFailureEvent) {
    auto a = net.Client();
    auto b = net.Client();
    auto c = net.Client();
    ASSERT_TRUE(a->connected() && b->connected() && c->connected());
    EXPECT_NE(a->localPeer(), b->localPeer());
    Events ea(*a), eb(*b), ec(*c);

    // Asked before any room exists, so this refusal is the first of c's two events.
    c->JoinRoom("Nowhere");
    MeetInTest(*a, *b);
    b->CreateRoom("Elsewhere");  // already in a room
    c->CreateRoom("Test");       // a name that exists
    // b expects its join and one refusal, c two refusals. Waiting for exact counts would also fail
    // if an extra event slipped in before the other session was done.
    ASSERT_TRUE(net.PumpUntil([&] { return eb.said.size() == 2 && ec.said.size() == 2; }));

    // a hears nothing of the refusals given to b and c.
    EXPECT_EQ(ea.said, std::vector<std::string>{"joined Test"});
    EXPECT_EQ(eb.said[0], "joined Test");
    EXPECT_EQ(eb.said[1], "create failed: already in a room");
    EXPECT_EQ(ec.said[0], "join failed: no room named Nowhere");
    EXPECT_EQ(ec.said[1], "create failed: a room named Test exists");
    EXPECT_FALSE(c->inRoom());
    EXPECT_EQ(b->otherPlayers(), std::vector<int>{a->localPeer()});
    // Two sessions asked to create "Test", but only the accepted request is logged as a creation.
    EXPECT_EQ(net.LogLinesWith("created room 'Test'"), 1);
}

TEST_F(RoomServiceTest, OfTwoCreatingTheSameRoomAtOnceOneWinsAndTheOtherIsToldAndCanJoin) {
    auto a = net.Client();
    auto b = net.Client();
    Events ea(*a), eb(*b);
    a->CreateRoom("Test");
    b->CreateRoom("Test");
    // Either session may win, so the wait counts events across both: one join plus one refusal
    // makes 2.
    ASSERT_TRUE(net.PumpUntil([&] { return ea.said.size() + eb.said.size() == 2; }));
    // Exactly one may be inside. The choice of loser below depends on this, and has to be made
    // before the loser joins too.
    ASSERT_NE(a->inRoom(), b->inRoom());
    ENetNetworkSession& loser = a->inRoom() ? *b : *a;
    Events& told = a->inRoom() ? eb : ea;
    EXPECT_EQ(told.said, std::vector<std::string>{"create failed: a room named Test exists"});
    loser.JoinRoom("Test");
    EXPECT_TRUE(net.PumpUntil([&] { return loser.inRoom(); }));
}

TEST_F(RoomServiceTest, TheRoomsSceneLoadsForEveryoneAndForThoseWhoJoinLater) {
    auto a = net.Client();
    auto b = net.Client();
    Events ea(*a), eb(*b);
    a->CreateRoom("Test");
    ASSERT_TRUE(net.PumpUntil([&] { return a->inRoom(); }));
    a->LoadScene("Multiplayer");
    // Once the creator has heard its own load, the scene is set for the room. b joins after that,
    // so its load event comes from joining late and not from the original announcement.
    ASSERT_TRUE(net.PumpUntil([&] { return ea.Has("load Multiplayer"); }));
    b->JoinRoom("Test");
    ASSERT_TRUE(net.PumpUntil([&] { return eb.Has("load Multiplayer"); }));
    // The whole list is compared because order matters: the join is reported first, then the
    // scene, and each once.
    EXPECT_EQ(eb.said, (std::vector<std::string>{"joined Test", "load Multiplayer"}));
}

TEST_F(RoomServiceTest, ObjectsAreMadeOnEveryPeerWithTheirOwnerAndReplayedToLateJoiners) {
    auto a = net.Client();
    a->CreateRoom("Test");
    ASSERT_TRUE(net.PumpUntil([&] { return a->inRoom(); }));
    // The creator gets its object back at once, without pumping, and the view already carries its
    // id and owner.
    GameObject* jet = a->Instantiate("aircraft/player_jet", {10, 20, 30}, Quaternion::identity);
    ASSERT_NE(jet, nullptr);
    NetworkView* mine = jet->GetComponent<NetworkView>();
    EXPECT_EQ(mine->ownerPeer, a->localPeer());
    // The owner can be worked out from the view id alone, and must agree with ownerPeer.
    EXPECT_EQ(net::OwnerOfView(mine->viewID), a->localPeer());

    // b connects only after the jet exists, so its copy can come only from the replay on joining.
    auto b = net.Client();
    b->JoinRoom("Test");
    ASSERT_TRUE(net.PumpUntil([&] { return b->FindView(mine->viewID) != nullptr; }));
    NetworkView* copy = b->FindView(mine->viewID);
    EXPECT_EQ(copy->ownerPeer, a->localPeer());
    EXPECT_EQ(copy->gameObject()->name(), "aircraft/player_jet");
    EXPECT_EQ(copy->transform()->position(), Vector3(10, 20, 30));
}

TEST_F(RoomServiceTest, AnOwnersMovesReachTheOthersInterpolatedBehindAndCoastingBrieflyWhenTheyStop) {
    auto a = net.Client();
    auto b = net.Client();
    MeetInTest(*a, *b);
    GameObject* jet = a->Instantiate("jet", {0, 100, 0}, Quaternion::identity);
    int id = jet->GetComponent<NetworkView>()->viewID;
    ASSERT_TRUE(net.PumpUntil([&] { return b->FindView(id) != nullptr; }));
    Transform* copy = b->FindView(id)->transform();

    // The owner flies along x at 100 m/s on the sessions' clock for a second.
    double start = net.now;
    // The condition doubles as the flight: each time it is evaluated it places the jet by the
    // clock, for example at x = 50 after 0.5 s, and it ends the wait after one second.
    ASSERT_TRUE(net.PumpUntil([&] {
        jet->transform()->SetPosition({static_cast<float>((net.now - start) * 100.0), 100, 0});
        return net.now - start >= 1.0;
    }));
    float shown = copy->position().x;
    float owner = jet->transform()->position().x;
    // About interpolationDelay behind (100 m/s x 0.1 s), give or take one send interval and transit.
    EXPECT_GT(owner - shown, 3.0f);
    EXPECT_LT(owner - shown, 20.0f);
    EXPECT_FLOAT_EQ(copy->position().y, 100.0f);

    // Updates stop (the owner's object leaves the session's care): the copy coasts on, then holds.
    a->sendRate = 0.0f;
    net.Settle(100);
    float held = copy->position().x;
    // The copy trailed the owner while updates came, but coasting on its last known motion carries
    // it past the place where the owner stopped.
    EXPECT_GT(held, owner);
    // The coast is capped at extrapolationLimit seconds of travel at 100 m/s; the extra 0.06 s
    // allows 6 m of slack.
    EXPECT_LT(held, owner + 100.0f * (b->extrapolationLimit + 0.06f));
    // More time passes with no updates, and the copy must not move at all.
    net.Settle(20);
    EXPECT_FLOAT_EQ(copy->position().x, held);
}

TEST_F(RoomServiceTest, RemoteCallsReachTheTargetsWithTheirSenderAndTheSendersCopyOfAllIsLocal) {
    auto a = net.Client();
    auto b = net.Client();
    MeetInTest(*a, *b);
    GameObject* jet = b->Instantiate("jet", {}, Quaternion::identity);
    auto* bAnswer = jet->AddComponent<Answering>();
    int id = jet->GetComponent<NetworkView>()->viewID;
    ASSERT_TRUE(net.PumpUntil([&] { return a->FindView(id) != nullptr; }));
    NetworkView* copy = a->FindView(id);
    // Each peer's jet gets its own recorder, so a call that ran at the sender can be told from one
    // that ran at the receiver.
    auto* aAnswer = copy->gameObject()->AddComponent<Answering>();

    struct Case {
        RpcTarget target;
        std::string text;
        std::vector<std::string> atSender;
    };
    const std::string from = " from " + std::to_string(a->localPeer());
    // All must also run on the sender's copy, giving one note there; Others must leave the
    // sender's list empty while b still gets its note.
    for (const Case& c : {Case{RpcTarget::All, "all", {"all from -1"}}, Case{RpcTarget::Others, "others", {}}}) {
        SCOPED_TRACE(c.text);
        aAnswer->notes.clear();
        bAnswer->notes.clear();
        NetworkSession::Use(a.get());
        std::string text = c.text;
        a->SendRpc(*copy, Name("RPC_Note"), c.target, Argument::Of(text));
        // b has to be current before pumping, because its handler asks the current session who
        // sent the call.
        NetworkSession::Use(b.get());
        ASSERT_TRUE(net.PumpUntil([&] { return !bAnswer->notes.empty(); }));
        EXPECT_EQ(bAnswer->notes, std::vector<std::string>{c.text + from});
        // The sender's own copy runs outside any delivery, so no sender is reported for it.
        for (std::string& note : aAnswer->notes) note = note.substr(0, note.find(" from ")) + " from -1";
        EXPECT_EQ(aAnswer->notes, c.atSender);
    }
}

TEST_F(RoomServiceTest, ALeaversObjectsGoOnEveryPeerWhetherItSaysGoodbyeOrFallsSilent) {
    auto a = net.Client();
    auto b = net.Client();
    auto c = net.Client();
    MeetInTest(*a, *b);
    c->JoinRoom("Test");
    ASSERT_TRUE(net.PumpUntil([&] { return c->inRoom(); }));
    int polite = b->Instantiate("jet", {}, Quaternion::identity)->GetComponent<NetworkView>()->viewID;
    int silent = c->Instantiate("jet", {}, Quaternion::identity)->GetComponent<NetworkView>()->viewID;
    ASSERT_TRUE(net.PumpUntil([&] { return a->FindView(polite) && a->FindView(silent); }));
    // These references turn false when the objects themselves are destroyed, which a failed view
    // lookup alone would not show.
    Ref<GameObject> politeCopy = a->FindView(polite)->gameObject();
    Ref<GameObject> silentCopy = a->FindView(silent)->gameObject();

    b->Disconnect();
    ASSERT_TRUE(net.PumpUntil([&] { return a->FindView(polite) == nullptr; }));
    // c stops answering: the service times it out and the others drop its jet.
    std::erase(net.sessions, c.get());
    // The longer wait leaves room for the service's timeout to run out.
    ASSERT_TRUE(net.PumpUntil([&] { return a->FindView(silent) == nullptr; }, 10.0));
    // One step lets the destruction finish before the references are tested.
    world.Step(1);
    EXPECT_FALSE(politeCopy);
    EXPECT_FALSE(silentCopy);
    // b's goodbye must not be counted as a timeout, so only c appears here.
    EXPECT_EQ(net.LogLinesWith("timed out"), 1);
    EXPECT_TRUE(a->otherPlayers().empty());
}

TEST_F(RoomServiceTest, AClientLyingAboutOwnershipChangesNothing) {
    auto a = net.Client();
    auto b = net.Client();
    MeetInTest(*a, *b);
    GameObject* jet = a->Instantiate("jet", {5, 5, 5}, Quaternion::identity);
    int id = jet->GetComponent<NetworkView>()->viewID;
    ASSERT_TRUE(net.PumpUntil([&] { return b->FindView(id) != nullptr; }));

    RawClient liar(net.port());
    net.Connect(liar, "Test");
    // b must see both a and the liar in the room, so that anything the service let through would
    // reach it.
    ASSERT_TRUE(net.PumpUntil([&] { return b->otherPlayers().size() == 2; }));
    // A's view id for a pose, a destroy and a second object; a made-up id of A's for a new object.
    net::Pose pose;
    pose.viewID = id;
    pose.position = {999, 999, 999};
    liar.Send(pose);
    liar.Send(net::Destroy{id});
    liar.Send(net::Instantiate{id, "jet", {}, Quaternion::identity});
    liar.Send(net::Instantiate{id + 1, "jet", {}, Quaternion::identity});
    // Nothing is expected to arrive, so there is no condition to wait for, just time in which a
    // forged change would show.
    net.Settle(60);

    ASSERT_NE(b->FindView(id), nullptr);
    EXPECT_EQ(b->FindView(id)->ownerPeer, a->localPeer());
    EXPECT_EQ(b->FindView(id)->transform()->position(), Vector3(5, 5, 5));
    EXPECT_EQ(b->FindView(id + 1), nullptr);
    // One refusal for each of the four messages sent above.
    EXPECT_EQ(net.service().figures().refused, 4u);
    // Refusing costs the sender its messages but not its connection, and four refusals still make
    // a single log line.
    EXPECT_FALSE(liar.disconnected);
    EXPECT_EQ(net.LogLinesWith("refusing player"), 1);
}

TEST_F(RoomServiceTest, AMalformedMessageDropsThatClientWithOneLogLineAndHarmsNobodyElse) {
    auto a = net.Client();
    auto b = net.Client();
    MeetInTest(*a, *b);
    RawClient bad(net.port());
    net.Connect(bad, "Test");
    ASSERT_TRUE(net.PumpUntil([&] { return a->otherPlayers().size() == 2; }));
    // A known kind followed by just two bytes, too few for the fields of a call.
    bad.Send(std::vector<std::uint8_t>{static_cast<std::uint8_t>(net::Kind::Rpc), 1, 2});
    // The count at a falls from 2 back to 1, so the room has let the client go as well as the
    // connection.
    ASSERT_TRUE(net.PumpUntil([&] { return bad.disconnected && a->otherPlayers().size() == 1; }));
    EXPECT_EQ(net.LogLinesWith("dropping player"), 1);
    EXPECT_TRUE(a->connected() && b->connected() && a->inRoom() && b->inRoom());
}

TEST_F(RoomServiceTest, AFloodIsRateLimitedAndTheOthersCallsStillArrive) {
    auto a = net.Client();
    auto b = net.Client();
    MeetInTest(*a, *b);
    GameObject* jet = b->Instantiate("jet", {}, Quaternion::identity);
    auto* answer = jet->AddComponent<Answering>();
    int id = jet->GetComponent<NetworkView>()->viewID;
    ASSERT_TRUE(net.PumpUntil([&] { return a->FindView(id) != nullptr; }));

    RawClient flood(net.port());
    net.Connect(flood, "Test");
    ASSERT_TRUE(net.PumpUntil([&] { return b->otherPlayers().size() == 2; }));
    // The whole burst is queued without pumping in between. Answering has no RPC_Flood, so flood
    // calls that get through leave no notes and cannot blur the final check.
    for (int i = 0; i < 2000; ++i) flood.Send(net::Rpc{id, net::Target::Others, "RPC_Flood", std::monostate{}});
    std::string text = "steady";
    NetworkSession::Use(a.get());
    a->SendRpc(*a->FindView(id), Name("RPC_Note"), RpcTarget::Others, Argument::Of(text));
    NetworkSession::Use(b.get());
    ASSERT_TRUE(net.PumpUntil([&] { return !answer->notes.empty(); }));
    // Lets the rest of the burst be handled before the counters are read.
    net.Settle(60);
    // More than half of the 2000 calls must be held back, yet they share one log line.
    EXPECT_GT(net.service().figures().rateLimited, 1000u);
    EXPECT_EQ(net.LogLinesWith("sends too fast"), 1);
    EXPECT_EQ(answer->notes, std::vector<std::string>{"steady from " + std::to_string(a->localPeer())});
}

TEST_F(RoomServiceTest, WhenTheServiceDiesEveryClientIsToldOnceAndGoesOffline) {
    auto a = net.Client();
    auto b = net.Client();
    Events ea(*a), eb(*b);
    MeetInTest(*a, *b);
    net.Stop();
    ASSERT_TRUE(net.PumpUntil([&] { return ea.Has("lost") && eb.Has("lost"); }, 10.0));
    // Extra time in which a second disconnect event would show up.
    net.Settle(10);
    for (Events* e : {&ea, &eb}) {
        // One join and one loss; a repeated loss would make 3.
        ASSERT_EQ(e->said.size(), 2u);
        EXPECT_EQ(e->said[1].rfind("lost: ", 0), 0u) << e->said[1];
    }
    EXPECT_FALSE(a->connected());
    EXPECT_FALSE(a->inRoom());
}

TEST(RoomServiceNoService, ConnectingWhereNoServiceAnswersEndsInOneDisconnectEvent) {
    ServiceOnLoopback net;
    // A service has just held this port and is stopped before the connection attempt, so nothing
    // should answer there.
    std::uint16_t unused = net.port();
    net.Stop();
    ENetNetworkSession session;
    session.timeoutMs = 1000;
    Events events(session);
    // Success here means only that the attempt has begun. Its failure arrives later through
    // OnDisconnected.
    ASSERT_TRUE(session.Connect("127.0.0.1", unused));
    // This session was not made by net.Client(), so it has to be added by hand to be pumped.
    net.sessions.push_back(&session);
    ASSERT_TRUE(net.PumpUntil([&] { return !events.said.empty(); }, 15.0));
    EXPECT_EQ(events.said, std::vector<std::string>{"lost: no service answers at 127.0.0.1:" + std::to_string(unused)});
}

}  // namespace

namespace {

TEST_F(RoomServiceTest, ASessionKeepsWhatItSendsInsideTheBoundsSoTheServiceNeverDropsIt) {
    auto a = net.Client();
    auto b = net.Client();
    MeetInTest(*a, *b);
    // Both values are out of bounds: the x coordinate is beyond kMaxCoordinate and the rotation
    // has length 3 instead of 1.
    GameObject* jet = a->Instantiate("jet", {5.0e6f, 0, 0}, Quaternion{0, 0, 0, 3});
    int id = jet->GetComponent<NetworkView>()->viewID;
    ASSERT_TRUE(net.PumpUntil([&] { return b->FindView(id) != nullptr; }));
    EXPECT_EQ(b->FindView(id)->transform()->position(), Vector3(net::kMaxCoordinate, 0, 0));
    // Still finite, but close to the largest float, so doubling it or subtracting its negative
    // overflows to infinity.
    const float huge = 3.0e38f;
    jet->transform()->SetPosition({huge, -huge, 0});
    net.Settle(60);
    NetworkSession::Use(a.get());
    a->SendRpc(*jet->GetComponent<NetworkView>(), Name("RPC_Note"), RpcTarget::Others, Argument::Of(huge));
    NetworkSession::Use(b.get());
    net.Settle(60);
    // The oversized pose and the oversized call argument must both leave the session in such a
    // form that the service does not drop the client.
    EXPECT_EQ(net.service().figures().dropped, 0u);
    EXPECT_TRUE(a->inRoom());
    // Each axis is limited on its own and keeps its sign.
    EXPECT_EQ(b->FindView(id)->transform()->position(), Vector3(net::kMaxCoordinate, -net::kMaxCoordinate, 0));
}

}  // namespace
