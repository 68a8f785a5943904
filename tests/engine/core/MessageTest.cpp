/*
 * Checks SendMessage, which calls a method by name on the components of one object. Receivers mix
 * probes, an Echo that shares one method name with them, and a Rotator that answers none, so both
 * the order of calls and the skipping of deaf components show up. Each test clears the Trace list
 * and the captured log, sends, and then compares both: the trace shows who was called, and the log
 * shows what was refused.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/Describe.h"
#include "engine/core/Rotator.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using core_tests::Hit;
using core_tests::Probe;
using core_tests::Trace;
using testing_support::TestWorld;
using Lines = std::vector<std::string>;

namespace {

// Another type answering one of the probe's names, so receivers of different types are mixed.
class Echo : public Behaviour {
public:
    // Describing the method is what lets a message find it by name. TakeInt is the only one
    // listed, so Echo stays silent for the probes' other messages.
    static void Describe(TypeInfo<Echo>& t) { t.Method("TakeInt", &Echo::TakeInt); }
    void TakeInt(int value) { Trace().push_back(name() + "/echo.TakeInt(" + std::to_string(value) + ")"); }
};

// An object whose components are, in order: a probe, an Echo, a Rotator (no methods), a probe.
GameObject* MakeReceiver(const std::string& name) {
    // The object is live, so the probes wake before their Id is set; callers clear the trace
    // before they look at it.
    GameObject* object = GameObject::Create(name);
    object->AddComponent<Probe>()->Id = "1";
    object->AddComponent<Echo>();
    object->AddComponent<Rotator>();
    object->AddComponent<Probe>()->Id = "2";
    return object;
}

struct MessageCase {
    const char* what;
    std::function<void(GameObject&)> send;
    // Expected calls in component order, as in R/1, R/echo, R/2.
    Lines trace;
};

// The argument may be an exact match or an int for a float parameter, and a method without a
// parameter ignores it. A message sent from a component goes to its whole object, including
// components added before the sender.
TEST(Message, ReachesEveryComponentWithTheMethodInOrderWithTheArgument) {
    const std::vector<MessageCase> cases = {
        {"int",
         [](GameObject& o) { o.SendMessage("TakeInt", 5); },
         {"R/1.TakeInt(5)", "R/echo.TakeInt(5)", "R/2.TakeInt(5)"}},
        {"float",
         [](GameObject& o) { o.SendMessage("TakeFloat", 2.5f); },
         {"R/1.TakeFloat(2.5)", "R/2.TakeFloat(2.5)"}},
        {"int to a float method",
         [](GameObject& o) { o.SendMessage("TakeFloat", 3); },
         {"R/1.TakeFloat(3)", "R/2.TakeFloat(3)"}},
        {"string literal",
         [](GameObject& o) { o.SendMessage("TakeText", "mayday"); },
         {"R/1.TakeText(mayday)", "R/2.TakeText(mayday)"}},
        {"std::string",
         [](GameObject& o) { o.SendMessage("TakeText", std::string("roger")); },
         {"R/1.TakeText(roger)", "R/2.TakeText(roger)"}},
        {"bool", [](GameObject& o) { o.SendMessage("TakeFlag", true); }, {"R/1.TakeFlag(true)", "R/2.TakeFlag(true)"}},
        {"described struct",
         [](GameObject& o) {
             o.SendMessage("TakeHit", Hit{12, "flak"});
         },
         {"R/1.TakeHit(12 from flak)", "R/2.TakeHit(12 from flak)"}},
        {"no argument", [](GameObject& o) { o.SendMessage("Ping"); }, {"R/1.Ping", "R/2.Ping"}},
        {"argument to a method without a parameter",
         [](GameObject& o) { o.SendMessage("Ping", 9); },
         {"R/1.Ping", "R/2.Ping"}},
        {"sent from a component",
         [](GameObject& o) { o.GetComponent<Rotator>()->SendMessage("TakeInt", 1); },
         {"R/1.TakeInt(1)", "R/echo.TakeInt(1)", "R/2.TakeInt(1)"}},
    };
    TestWorld w;
    GameObject* receiver = MakeReceiver("R");
    MakeReceiver("Bystander");  // must hear nothing
    w.Step();
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.what);
        w.log().Clear();
        Trace().clear();
        c.send(*receiver);
        EXPECT_EQ(Trace(), c.trace);
        // The int passed as a float and the unneeded argument to Ping must both go through without
        // a warning.
        EXPECT_EQ(w.log().Lines(), Lines{});
    }
}

TEST(Message, NoReceiverIsNotAnErrorAndInactiveObjectsReceiveNothing) {
    TestWorld w;
    GameObject* receiver = MakeReceiver("R");
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = MakeReceiver("Child");
    child->transform()->SetParent(parent->transform());
    w.Step();
    w.log().Clear();
    Trace().clear();

    receiver->SendMessage("NobodyHasThis");
    receiver->SendMessage("NobodyHasThis", 3);
    receiver->SendMessage("Raise");  // a name some other type describes
    // An object with no component of its own behaves like one where nobody answers: no call and no
    // log line.
    GameObject::Create("Empty")->SendMessage("TakeInt", 4);

    receiver->SetActive(false);
    parent->SetActive(false);
    // Deactivating the objects has just traced the probes' OnDisable lines, which would spoil the
    // empty trace expected below.
    Trace().clear();
    receiver->SendMessage("TakeInt", 4);
    // Child was never switched off itself; its parent being inactive is enough to keep the message
    // out.
    child->SendMessage("TakeInt", 4);
    receiver->SendMessage("TakeText", 4);  // wrong type, but nobody is listening

    EXPECT_EQ(Trace(), Lines{});
    EXPECT_EQ(w.log().Lines(), Lines{});
}

struct WrongArgumentCase {
    const char* what;
    std::function<void(GameObject&)> send;
    // Names the method in the expected log line and decides how many receivers must complain.
    const char* method;
};

// Conversion goes one way only: an int may become a float, but 1.5 is not cut down to an int. A
// missing argument counts as a wrong one, unlike a surplus argument, which is ignored.
TEST(Message, WrongArgumentTypeLogsALineForEachReceiverAndCallsNothing) {
    const std::vector<WrongArgumentCase> cases = {
        {"text to an int", [](GameObject& o) { o.SendMessage("TakeInt", std::string("five")); }, "TakeInt"},
        {"float to an int", [](GameObject& o) { o.SendMessage("TakeInt", 1.5f); }, "TakeInt"},
        {"int to a text", [](GameObject& o) { o.SendMessage("TakeText", 5); }, "TakeText"},
        {"int to a struct", [](GameObject& o) { o.SendMessage("TakeHit", 5); }, "TakeHit"},
        {"nothing to a text", [](GameObject& o) { o.SendMessage("TakeText"); }, "TakeText"},
    };
    TestWorld w;
    GameObject* receiver = MakeReceiver("R");
    w.Step();
    for (const WrongArgumentCase& c : cases) {
        SCOPED_TRACE(c.what);
        w.log().Clear();
        Trace().clear();
        c.send(*receiver);
        EXPECT_EQ(Trace(), Lines{});
        // TakeInt is answered by both probes and the Echo, which makes 3; the other methods belong
        // to the two probes alone.
        const int receivers = std::string(c.method) == "TakeInt" ? 3 : 2;
        EXPECT_EQ(w.log().Count("SendMessage " + std::string(c.method) + " has a wrong argument"), receivers);
        // The total equals the count of matching lines, so nothing else was logged.
        EXPECT_EQ(static_cast<int>(w.log().Lines().size()), receivers);
    }
}

}  // namespace
