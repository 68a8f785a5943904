/*
 * Checks delayed calls by method name: when Invoke runs them, in which order, and what cancels or
 * drops them. Each test builds probes in a TestWorld, queues calls, steps frames of 1/60 s and
 * then reads either the probe's PingFrames, which records the frame numbers of its pings, or the
 * shared Trace list. Delays are measured in scaled time, so a call runs in the first later frame
 * by which its delay has passed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using core_tests::Probe;
using core_tests::Trace;
using testing_support::TestWorld;
using Frames = std::vector<std::int64_t>;

namespace {

struct DelayCase {
    float seconds;
    // The delay times 60, rounded up, but at least 1: 0.02 s is 1.2 frames and gives 2, while 0 s
    // still waits for the next frame.
    int frames;  // after the frame it was asked in, at 1/60 s per frame
};

TEST(Invoke, RunsOnceOnTheFirstFrameItsTimeHasPassed) {
    const std::vector<DelayCase> cases = {
        {0.0f, 1}, {0.01f, 1}, {1.0f / 60.0f, 1}, {0.02f, 2}, {0.1f, 6}, {0.5f, 30}, {1.0f, 60},
    };
    TestWorld w;
    // The calls are then asked for in frame 3, so the 0.02 s one must ping in frame 5.
    w.Step(3);
    std::vector<Probe*> probes;
    for (const DelayCase& c : cases) {
        Probe* probe = GameObject::Create("P")->AddComponent<Probe>();
        probe->Invoke("Ping", c.seconds);
        EXPECT_TRUE(probe->IsInvoking("Ping"));
        probes.push_back(probe);
    }
    // Goes well past the longest delay of 60 frames, so a call that repeated would leave extra
    // entries.
    w.Step(90);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].seconds);
        // The braces make a list with one frame number, not a list of that length, so this also
        // proves a single run.
        EXPECT_EQ(probes[i]->PingFrames, Frames{3 + cases[i].frames});
        EXPECT_FALSE(probes[i]->IsInvoking("Ping"));
        EXPECT_FALSE(probes[i]->IsInvoking());
    }
}

TEST(Invoke, CancelByNameStopsOnlyThatName) {
    TestWorld w;
    Probe* probe = GameObject::Create("P")->AddComponent<Probe>();
    probe->Invoke("Ping", 0.2f);
    probe->Invoke("Pong", 0.2f);
    w.Step(3);
    probe->CancelInvoke("Ping");
    EXPECT_FALSE(probe->IsInvoking("Ping"));
    EXPECT_TRUE(probe->IsInvoking("Pong"));
    EXPECT_TRUE(probe->IsInvoking());
    Trace().clear();
    w.Step(30);
    EXPECT_EQ(Trace(), std::vector<std::string>{"P.Pong"});
    EXPECT_FALSE(probe->IsInvoking());

    probe->Invoke("Ping", 0.1f);
    probe->Invoke("Pong", 0.1f);
    probe->CancelInvoke();
    w.Step(30);
    // The trace still holds the one Pong from before; a second line would mean that cancelling
    // without a name had missed a call.
    EXPECT_EQ(Trace(), std::vector<std::string>{"P.Pong"});
}

TEST(Invoke, InvokesDueInOneFrameRunInTheOrderTheyFallDue) {
    TestWorld w;
    Probe* probe = GameObject::Create("P")->AddComponent<Probe>();
    w.Step();
    Trace().clear();
    // All three fall due in the seventh frame from now; the earliest due runs first, ties in asking order.
    probe->Invoke("Ping", 0.105f);
    probe->Invoke("Pong", 0.101f);
    probe->Invoke("Fire", 0.105f);
    // Fire leaves no line of its own, so this listener makes its turn visible as TakeInt(3).
    probe->Fired.AddListener({probe->gameObject(), probe, "TakeInt", 3});
    // Six frames make 0.1 s, just short of the earliest delay of 0.101 s.
    w.Step(6);
    EXPECT_EQ(Trace(), std::vector<std::string>{});
    w.Step();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"P.Pong", "P.Ping", "P.TakeInt(3)"}));
}

TEST(Invoke, WaitsWhileTheTimeScaleIsZero) {
    TestWorld w;
    Probe* probe = GameObject::Create("P")->AddComponent<Probe>();
    w.Step();
    Time::SetTimeScale(0.0f);
    probe->Invoke("Ping", 0.1f);
    w.Step(120);
    EXPECT_TRUE(probe->PingFrames.empty());
    EXPECT_TRUE(probe->IsInvoking("Ping"));
    Time::SetTimeScale(1.0f);
    // The 120 frames at scale zero counted for nothing: the full 0.1 s, or six frames, is still to
    // run.
    w.Step(5);
    EXPECT_TRUE(probe->PingFrames.empty());
    w.Step();
    EXPECT_EQ(probe->PingFrames, Frames{Time::frameCount()});
}

struct EndCase {
    const char* what;
    std::function<void(Probe&)> end;
};

TEST(Invoke, EndsWithItsComponent) {
    const std::vector<EndCase> cases = {
        {"component destroyed", [](Probe& p) { Object::Destroy(&p); }},
        {"object destroyed", [](Probe& p) { Object::Destroy(p.gameObject()); }},
        {"parent destroyed", [](Probe& p) { Object::Destroy(p.transform()->parent()->gameObject()); }},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        GameObject* parent = GameObject::Create("Parent");
        Probe* probe = GameObject::Create("P", parent->transform())->AddComponent<Probe>();
        probe->Invoke("Ping", 0.2f);
        w.Step(2);
        c.end(*probe);
        // Destroy takes effect during the following steps, so OnDisable and OnDestroy still land
        // in the cleared trace. The probe is gone after that and must not be read.
        Trace().clear();
        w.Step(60);
        EXPECT_EQ(Trace(), (std::vector<std::string>{"P.OnDisable", "P.OnDestroy"}));
        // The queue entry itself has to go, not just be skipped when it falls due.
        EXPECT_EQ(w.world().scheduler().InvokeCount(), 0u);
    }
}

TEST(Invoke, NameThatCannotBeInvokedLogsAndRunsNothing) {
    // Unknown, or a method that needs an argument.
    for (const char* name : {"Explode", "TakeInt"}) {
        SCOPED_TRACE(name);
        TestWorld w;
        Probe* probe = GameObject::Create("P")->AddComponent<Probe>();
        w.Step();
        w.log().Clear();
        Trace().clear();
        probe->Invoke(name, 0.1f);
        // The name is checked when Invoke is called, so the line is logged before any frame passes
        // and nothing is queued.
        EXPECT_EQ(w.log().Count("Trying to Invoke method: "), 1);
        EXPECT_TRUE(w.log().Contains(name));
        EXPECT_FALSE(probe->IsInvoking(name));
        w.Step(20);
        EXPECT_EQ(Trace(), std::vector<std::string>{});
    }
}

}  // namespace
