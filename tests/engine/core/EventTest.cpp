/*
 * Checks Event, which calls methods by name on target objects with a stored argument. A listener
 * holds a target, an optional component, a method name and the argument; Invoke runs the listeners
 * in the order they were added, and Event::Check returns an empty text for one that fits. The
 * probes write each call to the shared Trace, while misfits show up in the world's log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using core_tests::Probe;
using core_tests::Trace;
using testing_support::TestWorld;
using Lines = std::vector<std::string>;

namespace {

TEST(Event, InvokeCallsListenersInOrderWithTheirArguments) {
    TestWorld w;
    GameObject* a = GameObject::Create("A");
    Probe* a1 = a->AddComponent<Probe>();
    Probe* a2 = a->AddComponent<Probe>();
    a1->Id = "1";
    a2->Id = "2";
    GameObject* b = GameObject::Create("B");
    b->AddComponent<Probe>();
    GameObject* c = GameObject::Create("C");
    c->AddComponent<Probe>();

    Event event;
    event.AddListener({a, a2, "TakeInt", 3});  // the named component, not the first with the method
    event.AddListener({b, nullptr, "TakeText", std::string("tally")});
    // With no component named, the first one on the object that has the method is used, here "1".
    event.AddListener({a, nullptr, "Ping", {}});
    event.AddListener({c, nullptr, "TakeFloat", 2});  // an int stored for a float method
    event.AddListener({c, nullptr, "TakeFloat", 1.5f});
    event.AddListener({b, nullptr, "TakeFlag", false});
    event.AddListener({b, nullptr, "TakeObject", Ref<GameObject>(c)});
    w.Step();
    Trace().clear();
    w.log().Clear();

    event.Invoke();
    // Seven listeners give seven lines in the order added, not grouped by target.
    EXPECT_EQ(Trace(), (Lines{"A/2.TakeInt(3)", "B.TakeText(tally)", "A/1.Ping", "C.TakeFloat(2)", "C.TakeFloat(1.5)",
                              "B.TakeFlag(false)", "B.TakeObject(C)"}));
    // The int given to TakeFloat is converted without a complaint.
    EXPECT_EQ(w.log().Lines(), Lines{});
    for (const EventListener& listener : event.listeners()) EXPECT_EQ(Event::Check(listener), "") << listener.method;

    // A destroyed target is skipped; the others still run.
    Object::Destroy(b);
    // Destruction waits for the end of the frame, so the target is only gone after this step.
    w.Step();
    Trace().clear();
    event.Invoke();
    // The three listeners on B drop out, which leaves four of the seven.
    EXPECT_EQ(Trace(), (Lines{"A/2.TakeInt(3)", "A/1.Ping", "C.TakeFloat(2)", "C.TakeFloat(1.5)"}));

    // A named component that is gone silences its listener: no other component stands in.
    Object::Destroy(a2);
    w.Step();
    Trace().clear();
    event.Invoke();
    // The probe "1" also has TakeInt, yet it is not called in place of "2".
    EXPECT_EQ(Trace(), (Lines{"A/1.Ping", "C.TakeFloat(2)", "C.TakeFloat(1.5)"}));
}

TEST(Event, SetActiveWithABoolTogglesAnObjectWithoutSuchAMethod) {
    TestWorld w;
    GameObject* panel = GameObject::Create("Panel");
    panel->AddComponent<Probe>();
    w.Step();
    Trace().clear();

    Event hide;
    hide.AddListener({panel, nullptr, "SetActive", false});
    Event show;
    show.AddListener({panel, nullptr, "SetActive", true});
    Event wrong;
    wrong.AddListener({panel, nullptr, "SetActive", 1});  // not a bool: nothing

    hide.Invoke();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Trace(), Lines{"Panel.OnDisable"});
    // Invoked while the panel is inactive, so treating 1 as true would turn it on and be noticed.
    wrong.Invoke();
    EXPECT_FALSE(panel->activeSelf());
    show.Invoke();
    EXPECT_TRUE(panel->activeSelf());
    // The trace was not cleared in between: one line each from hide and show, both written without
    // a step, and none from wrong.
    EXPECT_EQ(Trace(), (Lines{"Panel.OnDisable", "Panel.OnEnable"}));
    EXPECT_EQ(Event::Check(hide.listeners()[0]), "");
    EXPECT_NE(Event::Check(wrong.listeners()[0]), "");
}

TEST(Event, ListenerThatDoesNotFitIsReportedAndSkipped) {
    TestWorld w;
    GameObject* target = GameObject::Create("T");
    target->AddComponent<Probe>();
    w.Step();
    Trace().clear();
    w.log().Clear();

    const std::vector<EventListener> misfits = {
        {target, nullptr, "TakeInt", std::string("three")},
        {target, nullptr, "TakeText", 3},
        {target, nullptr, "TakeFlag", 1.0f},
    };
    for (const EventListener& listener : misfits) {
        SCOPED_TRACE(listener.method);
        EXPECT_NE(Event::Check(listener), "");
        Event event;
        event.AddListener(listener);
        // Cleared for each misfit, so the count below belongs to this listener alone.
        w.log().Clear();
        event.Invoke();
        EXPECT_EQ(w.log().Count("Event listener " + listener.method + " on 'T' takes"), 1);
    }
    // No probe method ran, so a wrong argument is neither converted nor replaced by a default.
    EXPECT_EQ(Trace(), Lines{});
    // A method that no component has and a missing target are faults to Check too.
    EXPECT_NE(Event::Check({target, nullptr, "Explode", {}}), "");
    EXPECT_NE(Event::Check({nullptr, nullptr, "Ping", {}}), "");
}

}  // namespace
