/*
 * Checks who owns a NetworkView and where its remote calls run, both offline and with a recording
 * session in place of a network. Calls go out by method name and arrive at Receiver components on
 * the same object, which log them as text. The log and the session's own record together separate
 * what was sent from what ran locally.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/Describe.h"
#include "engine/net/NetworkView.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Answers one remote call, privately, as game components do; keeps what it was called with.
class Receiver : public Behaviour {
public:
    static void Describe(TypeInfo<Receiver>& t) {
        // The strings are the names RPC looks up, so they must match those the tests pass. Taking
        // the pointers inside the class is what allows the methods to stay private.
        t.Method("RPC_Take", &Receiver::RPC_Take).Method("RPC_Ping", &Receiver::RPC_Ping);
    }
    std::vector<std::string> calls;

private:
    void RPC_Take(int value) { calls.push_back("Take " + std::to_string(value)); }
    void RPC_Ping() { calls.push_back("Ping"); }
};

// Members initialise in declaration order, so object must stay first. Two receivers show that one
// call reaches every component that has the method.
struct Networked {
    GameObject* object = GameObject::Create("Jet");
    NetworkView* view = object->AddComponent<NetworkView>();
    Receiver* first = object->AddComponent<Receiver>();
    Receiver* second = object->AddComponent<Receiver>();
};

TEST(NetworkView, OfflineThePeerOwnsEveryViewAndACallToAllRunsHere) {
    TestWorld world;
    Networked jet;
    EXPECT_TRUE(jet.view->isMine());
    jet.view->RPC("RPC_Take", RpcTarget::All, 7);
    jet.view->RPC("RPC_Ping", RpcTarget::Others);  // nobody else is there
    // The single entry proves two things: the call to All ran once, and the one to Others didn't
    // run here.
    EXPECT_EQ(jet.first->calls, (std::vector<std::string>{"Take 7"}));
    EXPECT_EQ(jet.second->calls, (std::vector<std::string>{"Take 7"}));
}

TEST(NetworkView, ASessionSendsEveryCallAndDeliversTheSendersCopyOfCallsToAll) {
    TestWorld world;
    RecordingNetworkSession session(3);
    Networked jet;
    jet.view->viewID = 12;
    jet.view->ownerPeer = 3;
    EXPECT_TRUE(jet.view->isMine());
    jet.view->RPC("RPC_Take", RpcTarget::All, 5);
    jet.view->RPC("RPC_Ping", RpcTarget::Others);
    // Both calls are recorded as sent, although only the one to All also runs on the sender.
    ASSERT_EQ(session.calls().size(), 2u);
    EXPECT_EQ(session.calls()[0].viewID, 12);
    EXPECT_EQ(session.calls()[0].method, "RPC_Take");
    EXPECT_EQ(session.calls()[1].target, RpcTarget::Others);
    EXPECT_EQ(session.CountOf("RPC_Take"), 1);
    EXPECT_EQ(jet.first->calls, (std::vector<std::string>{"Take 5"}));  // Others skips the sender

    session.SetLocalPeer(4);  // the same object seen from another player's machine
    // Ownership compares ownerPeer, still 3, with the local peer, now 4.
    EXPECT_FALSE(jet.view->isMine());
}

TEST(NetworkView, SessionEndingLeavesViewsLocalAgain) {
    TestWorld world;
    Networked jet;
    jet.view->ownerPeer = 2;
    {
        // The inner scope ends the session by destroying it, while the view lives on.
        RecordingNetworkSession session(2);
        EXPECT_TRUE(jet.view->isMine());
    }
    EXPECT_FALSE(NetworkSession::HasInstance());
    // The view still carries owner 2, but without a session the local peer is 0.
    EXPECT_FALSE(jet.view->isMine());  // peer 0 owns only its own views
}

}  // namespace
