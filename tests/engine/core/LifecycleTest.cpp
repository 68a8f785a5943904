/*
 * Pins down when components get Awake, OnEnable, Start, the per-frame calls and OnDisable, and in
 * which order. Objects come either from a StagedScene, which wakes them together on Load, or from
 * GameObject::Create, which makes them live at once. Awake and OnEnable run as soon as a component
 * is first active in the hierarchy, with OnEnable held back while it is disabled; Start waits for
 * the next frame. The tests compare the shared Trace list, cleared before each action, and step
 * frames by hand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "tests/engine/core/Probe.h"
#include "tests/engine/core/StagedScene.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using core_tests::Probe;
using core_tests::StagedScene;
using core_tests::Trace;
using core_tests::TraceWith;
using testing_support::TestWorld;
using Lines = std::vector<std::string>;

namespace {

Probe* AddProbe(GameObject* object, std::string id = "") {
    auto* probe = object->AddComponent<Probe>();
    // On a live, active object AddComponent has already run Awake and OnEnable by now, so those
    // lines lack the id. On a staged object they come at Load and carry it, as in B/1.Awake.
    probe->Id = std::move(id);
    probe->TraceFrames = true;
    return probe;
}

// Scene order is depth first: an object, then its children, then the next root, with the
// components of one object in the order they were added. Waking finishes both calls for one
// component before going on to the next, whereas in a frame each kind of call goes through all
// components before the next kind begins.
TEST(Lifecycle, SceneWakesEveryObjectBeforeAnyStartsAndCallsInSceneOrder) {
    TestWorld w;
    Trace().clear();
    StagedScene scene;
    GameObject* a = scene.Add("A");
    AddProbe(a);
    AddProbe(scene.Add("Child", a));
    GameObject* b = scene.Add("B");
    AddProbe(b, "1");
    AddProbe(b, "2");
    scene.Load(w.engine());

    EXPECT_EQ(Trace(), (Lines{"A.Awake", "A.OnEnable", "Child.Awake", "Child.OnEnable", "B/1.Awake", "B/1.OnEnable",
                              "B/2.Awake", "B/2.OnEnable"}));

    // Frame 1 owes no fixed step (1/60 s < 0.02 s); frame 2 owes one.
    Trace().clear();
    w.Step();
    EXPECT_EQ(Trace(), (Lines{"A.Start", "Child.Start", "B/1.Start", "B/2.Start",                      //
                              "A.Update", "Child.Update", "B/1.Update", "B/2.Update",                  //
                              "A.LateUpdate", "Child.LateUpdate", "B/1.LateUpdate", "B/2.LateUpdate",  //
                              "A.OnGUI", "Child.OnGUI", "B/1.OnGUI", "B/2.OnGUI"}));
    Trace().clear();
    w.Step();
    EXPECT_EQ(Trace(), (Lines{"A.FixedUpdate", "Child.FixedUpdate", "B/1.FixedUpdate", "B/2.FixedUpdate",  //
                              "A.Update", "Child.Update", "B/1.Update", "B/2.Update",                      //
                              "A.LateUpdate", "Child.LateUpdate", "B/1.LateUpdate", "B/2.LateUpdate",      //
                              "A.OnGUI", "Child.OnGUI", "B/1.OnGUI", "B/2.OnGUI"}));
}

TEST(Lifecycle, SceneOrderSurvivesDestroysAndAdditions) {
    TestWorld w;
    for (const char* name : {"A", "B", "C", "D"}) AddProbe(GameObject::Create(name));
    w.Step();
    Object::Destroy(GameObject::Find("B"));
    w.Step();
    // Created after B is gone, E must go to the end of the order and not into the place B left.
    AddProbe(GameObject::Create("E"));
    w.Step(2);
    Trace().clear();
    w.Step();
    EXPECT_EQ(TraceWith(".Update"), (Lines{"A.Update", "C.Update", "D.Update", "E.Update"}));
    EXPECT_EQ(TraceWith(".OnGUI"), (Lines{"A.OnGUI", "C.OnGUI", "D.OnGUI", "E.OnGUI"}));
}

// A probe kept from starting one way, then let go.
struct GateCase {
    const char* what;
    std::function<Probe*()> build;  // runs in a fresh world
    // Trace expected from build alone.
    Lines atBuild;
    std::function<void(Probe&)> release;
    // Trace expected from release alone, before any further frame.
    Lines atRelease;
};

// Each case holds a probe back in a different way, checks that three frames do not start it, lets
// it go, and then expects the same first frame. What differs is whether Awake has already run: a
// disabled component on an active object wakes, but nothing on an inactive object does.
TEST(Lifecycle, StartWaitsUntilTheComponentIsEnabledAndActiveAndRunsOnce) {
    const std::vector<GateCase> cases = {
        {"disabled in a scene",
         [] {
             StagedScene scene;
             Probe* probe = scene.Add("P")->AddComponent<Probe>();
             probe->SetEnabled(false);
             // Load hands the objects over to the world, so the probe outlives the local scene.
             // The builders take no arguments and reach the current case's world through
             // Engine::Current().
             scene.Load(Engine::Current());
             return probe;
         },
         {"P.Awake"},
         [](Probe& p) { p.SetEnabled(true); },
         {"P.OnEnable"}},
        {"disabled right after it was added",
         [] {
             Probe* probe = GameObject::Create("P")->AddComponent<Probe>();
             // Comes too late to stop Awake and OnEnable, which ran inside AddComponent, but early
             // enough to hold back Start.
             probe->SetEnabled(false);
             return probe;
         },
         {"P.Awake", "P.OnEnable", "P.OnDisable"},
         [](Probe& p) { p.SetEnabled(true); },
         {"P.OnEnable"}},
        {"inactive object in a scene",
         [] {
             StagedScene scene;
             GameObject* object = scene.Add("P");
             object->SetActive(false);
             Probe* probe = object->AddComponent<Probe>();
             scene.Load(Engine::Current());
             return probe;
         },
         {},
         [](Probe& p) { p.gameObject()->SetActive(true); },
         {"P.Awake", "P.OnEnable"}},
        {"under an inactive parent in a scene",
         [] {
             StagedScene scene;
             GameObject* parent = scene.Add("Parent");
             parent->SetActive(false);
             Probe* probe = scene.Add("P", parent)->AddComponent<Probe>();
             scene.Load(Engine::Current());
             return probe;
         },
         {},
         [](Probe& p) { p.transform()->parent()->gameObject()->SetActive(true); },
         {"P.Awake", "P.OnEnable"}},
        {"added to an inactive live object",
         [] {
             GameObject* object = GameObject::Create("P");
             // Must come before AddComponent, or the probe would wake as it is added.
             object->SetActive(false);
             return object->AddComponent<Probe>();
         },
         {},
         [](Probe& p) { p.gameObject()->SetActive(true); },
         {"P.Awake", "P.OnEnable"}},
        {"deactivated before its first frame",
         [] {
             GameObject* object = GameObject::Create("P");
             Probe* probe = object->AddComponent<Probe>();
             // The probe is already awake and enabled here, so letting it go later repeats
             // OnEnable but not Awake.
             object->SetActive(false);
             return probe;
         },
         {"P.Awake", "P.OnEnable", "P.OnDisable"},
         [](Probe& p) { p.gameObject()->SetActive(true); },
         {"P.OnEnable"}},
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        Trace().clear();
        Probe* probe = c.build();
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(Trace(), c.atBuild);

        Trace().clear();
        w.Step(3);
        EXPECT_EQ(Trace(), Lines{});
        EXPECT_FALSE(probe->started());
        // TraceFrames is still off, so an Update would leave no trace line; the counter is what
        // rules it out.
        EXPECT_EQ(probe->Updates, 0);

        c.release(*probe);
        EXPECT_EQ(Trace(), c.atRelease);
        EXPECT_FALSE(probe->started()) << "Start waits for the next frame";

        // Frame 4 owes a fixed step: Start comes before it and before the first Update.
        Trace().clear();
        probe->TraceFrames = true;
        w.Step();
        EXPECT_EQ(Trace(), (Lines{"P.Start", "P.FixedUpdate", "P.Update", "P.LateUpdate", "P.OnGUI"}));

        probe->SetEnabled(false);
        probe->SetEnabled(true);
        probe->gameObject()->SetActive(false);
        probe->gameObject()->SetActive(true);
        w.Step(2);
        // The trace still includes the first Start, so a count of 1 means that neither toggling
        // the component nor toggling the object started it again.
        EXPECT_EQ(TraceWith(".Start").size(), 1u);
    }
}

// One action on a live Parent/Child pair and what it must cause.
struct ActivationStep {
    const char* what;
    std::function<void(GameObject& parent, GameObject& child, Probe& childProbe)> act;
    Lines trace;
    // Can be true while childUpdates is false: disabling the probe leaves its object active.
    bool childActive;   // activeInHierarchy afterwards
    bool childUpdates;  // the child's probe gets Update in the next frame
};

// The steps run in order on one pair of objects, each starting from the state the last one left,
// so they cannot be reordered or removed singly. A callback is due only when the combined state of
// component, object and parents changes; setting a flag beneath an inactive parent causes none.
TEST(Lifecycle, EnableAndActivationChangesCallOnEnableAndOnDisableOnce) {
    TestWorld w;
    GameObject* parent = GameObject::Create("Parent");
    parent->AddComponent<Probe>();
    GameObject* child = GameObject::Create("Child", parent->transform());
    Probe* childProbe = child->AddComponent<Probe>();
    // Gets Start out of the way, so that the empty trace expected after each step also rules out a
    // second one.
    w.Step();

    const std::vector<ActivationStep> steps = {
        {"disable the child's probe",
         [](GameObject&, GameObject&, Probe& p) { p.SetEnabled(false); },
         {"Child.OnDisable"},
         true,
         false},
        {"disable it again", [](GameObject&, GameObject&, Probe& p) { p.SetEnabled(false); }, {}, true, false},
        {"deactivate the parent",
         [](GameObject& pa, GameObject&, Probe&) { pa.SetActive(false); },
         {"Parent.OnDisable"},
         false,
         false},
        {"enable the child's probe under the inactive parent",
         [](GameObject&, GameObject&, Probe& p) { p.SetEnabled(true); },
         {},
         false,
         false},
        {"activate the parent",
         [](GameObject& pa, GameObject&, Probe&) { pa.SetActive(true); },
         {"Parent.OnEnable", "Child.OnEnable"},
         true,
         true},
        {"activate an active object", [](GameObject& pa, GameObject&, Probe&) { pa.SetActive(true); }, {}, true, true},
        {"deactivate the child",
         [](GameObject&, GameObject& c, Probe&) { c.SetActive(false); },
         {"Child.OnDisable"},
         false,
         false},
        {"deactivate the parent over the inactive child",
         [](GameObject& pa, GameObject&, Probe&) { pa.SetActive(false); },
         {"Parent.OnDisable"},
         false,
         false},
        {"activate the child under the inactive parent",
         [](GameObject&, GameObject& c, Probe&) { c.SetActive(true); },
         {},
         false,
         false},
        {"activate the parent",
         [](GameObject& pa, GameObject&, Probe&) { pa.SetActive(true); },
         {"Parent.OnEnable", "Child.OnEnable"},
         true,
         true},
    };
    for (const ActivationStep& s : steps) {
        SCOPED_TRACE(s.what);
        Trace().clear();
        s.act(*parent, *child, *childProbe);
        EXPECT_EQ(Trace(), s.trace);
        EXPECT_EQ(child->activeInHierarchy(), s.childActive);
        // Taken after the action and before the frame, so the comparison below sees only that
        // frame's Update.
        const int updates = childProbe->Updates;
        Trace().clear();
        w.Step();
        EXPECT_EQ(childProbe->Updates > updates, s.childUpdates);
        EXPECT_EQ(Trace(), Lines{}) << "no second Awake or Start";
    }
}

}  // namespace

namespace {

// Counts, when it wakes, the probes on its object and below: what a weapon selector does with its
// launchers. Optionally switches one child off from its Awake.
class Gatherer : public Behaviour {
public:
    void Awake() override {
        // Counts before switching anything off, so the child about to be switched off is still
        // included.
        found = static_cast<int>(GetComponentsInChildren<Probe>().size());
        if (switchOff) switchOff->SetActive(false);
    }
    // Stays -1 until Awake runs, which tells "not woken" from "woke and found none".
    int found = -1;
    // Not owned, and may be null. It has to be set before the object wakes, because only Awake
    // reads it.
    GameObject* switchOff = nullptr;
};

TEST(Lifecycle, AParentWakesWithItsWholeActiveSubtreeInPlace) {
    TestWorld w;
    Trace().clear();
    // A scene: the parent's Awake runs first and already sees its children's components.
    StagedScene scene;
    GameObject* jet = scene.Add("Jet");
    auto* gatherer = jet->AddComponent<Gatherer>();
    AddProbe(scene.Add("Gun", jet));
    GameObject* rack = scene.Add("Rack", jet);
    AddProbe(rack);
    AddProbe(scene.Add("Missile", rack));
    GameObject* spare = scene.Add("Spare", jet);
    spare->SetActive(false);
    AddProbe(spare);
    scene.Load(w.engine());
    // Gun, Rack and Missile make 3; the search goes down to grandchildren and leaves out Spare,
    // which is inactive.
    EXPECT_EQ(gatherer->found, 3) << "active children only";

    // Activating an inactive parent: the same.
    GameObject* parked = GameObject::Create("Parked");
    // Holds back the gatherer's Awake until the child is in place; on an active object it would
    // run inside AddComponent and find 0.
    parked->SetActive(false);
    auto* late = parked->AddComponent<Gatherer>();
    AddProbe(GameObject::Create("Gun", parked->transform()));
    EXPECT_EQ(late->found, -1);
    parked->SetActive(true);
    EXPECT_EQ(late->found, 1);
}

TEST(Lifecycle, AnObjectSwitchedOffByAnEarlierAwakeDoesNotWake) {
    TestWorld w;
    Trace().clear();
    GameObject* root = GameObject::Create("Root");
    // Keeps the tree asleep while it is built and switchOff is set.
    root->SetActive(false);
    auto* gatherer = root->AddComponent<Gatherer>();
    GameObject* child = GameObject::Create("Child", root->transform());
    AddProbe(child);
    gatherer->switchOff = child;
    Trace().clear();
    // Root wakes first and deactivates Child from its Awake, in the middle of this call. The
    // activation must therefore look at each object's state again when it gets to it, rather than
    // wake a list made beforehand.
    root->SetActive(true);
    EXPECT_EQ(gatherer->found, 1);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(Trace(), Lines{}) << "the child never woke";
    // Being skipped does not use up the child's Awake: its own activation still brings it.
    child->SetActive(true);
    EXPECT_EQ(Trace(), (Lines{"Child.Awake", "Child.OnEnable"}));
}

}  // namespace
