/*
 * Checks when destroyed objects and components really go, and which callbacks they get on the way.
 * Destroy only marks its target; the removal happens at the end of a frame, so the tests call it,
 * step the world and then look at the references and the trace. Probe and the hooks write to one
 * shared Trace, which is cleared after the setup so that only the steps under test are compared.
 * Ref values are used to ask about objects whose raw pointers may no longer be followed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "tests/engine/core/Hook.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using core_tests::Hook;
using core_tests::Probe;
using core_tests::Trace;
using core_tests::TraceWith;
using testing_support::TestWorld;
using Lines = std::vector<std::string>;

namespace {

int Occurrences(const std::string& entry) {
    // Matches whole entries, so "Child.OnDestroy" does not count lines of other objects or
    // callbacks.
    return static_cast<int>(std::count(Trace().begin(), Trace().end(), entry));
}

TEST(Destroy, ObjectStaysUsableUntilTheEndOfTheFrameThenItAndItsChildrenGo) {
    TestWorld w;
    GameObject* killer = GameObject::Create("Killer");
    // Scene order matters here: the killer's Update has to run before the victim's to show that a
    // marked object still gets its own.
    Hook* hook = killer->AddComponent<Hook>();  // first in scene order
    GameObject* victim = GameObject::Create("Victim");
    GameObject* child = GameObject::Create("VictimChild", victim->transform());
    // Turns on the per-frame lines; without them the trace would not show FixedUpdate, Update,
    // LateUpdate and OnGUI.
    for (GameObject* object : {victim, child}) object->AddComponent<Probe>()->TraceFrames = true;
    const Ref<GameObject> victimRef = victim;
    const Ref<GameObject> childRef = child;
    const Ref<Probe> probeRef = child->GetComponent<Probe>();
    // Taken with both victims in place, as the base for the count after they are gone.
    const std::size_t objects = w.world().ObjectCount();

    int frame = 0;
    hook->OnUpdate = [&](Hook&) {
        // Acts in the second frame only. The first lets the new objects start up, and later frames
        // must not ask again.
        if (++frame != 2) return;
        Object::Destroy(victimRef);
        Trace().push_back("Killer.Destroyed");
        // Still whole for the rest of the frame.
        EXPECT_TRUE(victimRef);
        EXPECT_TRUE(victimRef->IsDestroyPending());
        EXPECT_NE(victimRef->GetComponent<Probe>(), nullptr);
        EXPECT_EQ(GameObject::Find("VictimChild"), childRef.get());
    };
    w.Step();
    // Drops the lines of the first frame, so the list below is exactly one frame long.
    Trace().clear();
    w.Step();  // frame 2 owes a fixed step

    // The victims come after the killer in scene order, so their Update is still reached.
    EXPECT_EQ(Trace(), (Lines{"Victim.FixedUpdate", "VictimChild.FixedUpdate", "Killer.Destroyed", "Victim.Update",
                              "VictimChild.Update", "Victim.LateUpdate", "VictimChild.LateUpdate", "Victim.OnGUI",
                              "VictimChild.OnGUI", "Victim.OnDisable", "VictimChild.OnDisable", "Victim.OnDestroy",
                              "VictimChild.OnDestroy"}));
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(GameObject::Find("Victim"), nullptr);
    EXPECT_EQ(GameObject::Find("VictimChild"), nullptr);
    // Two fewer: the victim and its child. Their components do not add to this count.
    EXPECT_EQ(w.world().ObjectCount(), objects - 2);

    Trace().clear();
    w.Step(2);
    // The killer's hook still runs but adds no line, so an entry here could only come from a
    // destroyed probe.
    EXPECT_EQ(Trace(), Lines{});

    // Objects made later reuse the freed places; the old references stay empty.
    for (int i = 0; i < 8; ++i) GameObject::Create("Later")->AddComponent<Probe>();
    // A reference must not come to life again because a new object has taken over the old one's
    // place.
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
}

// One way of destroying a parent and child. The child is expected to go in every case; parentGoes
// tells whether the parent goes with it.
struct DestroyCase {
    const char* what;
    std::function<void(GameObject& parent, GameObject& child)> destroy;
    bool parentGoes;
};

TEST(Destroy, CallbacksRunOnceHoweverTheObjectsAreDestroyedTogether) {
    const std::vector<DestroyCase> cases = {
        {"the parent twice",
         [](GameObject& p, GameObject&) {
             Object::Destroy(&p);
             Object::Destroy(&p);
         },
         true},
        {"the parent, then its probe",
         [](GameObject& p, GameObject&) {
             Object::Destroy(&p);
             // The probe is already doomed through its object, so this second request must not
             // bring a second OnDestroy.
             Object::Destroy(p.GetComponent<Probe>());
         },
         true},
        {"the parent's probe, then the parent",
         [](GameObject& p, GameObject&) {
             Object::Destroy(p.GetComponent<Probe>());
             Object::Destroy(&p);
         },
         true},
        {"the child, then the parent",
         [](GameObject& p, GameObject& c) {
             Object::Destroy(&c);
             Object::Destroy(&p);
         },
         true},
        {"the parent, then the child",
         [](GameObject& p, GameObject& c) {
             Object::Destroy(&p);
             Object::Destroy(&c);
         },
         true},
        {"the child alone", [](GameObject&, GameObject& c) { Object::Destroy(&c); }, false},
    };
    for (const DestroyCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        GameObject* parent = GameObject::Create("Parent");
        GameObject* child = GameObject::Create("Child", parent->transform());
        parent->AddComponent<Probe>();
        child->AddComponent<Probe>();
        const Ref<GameObject> parentRef = parent;
        const Ref<GameObject> childRef = child;
        // One frame first, so that both probes are awake; an object that never woke would get no
        // callbacks at all.
        w.Step();
        Trace().clear();
        c.destroy(*parent, *child);
        EXPECT_EQ(Trace(), Lines{}) << "nothing happens before the end of the frame";
        w.Step();
        EXPECT_EQ(Occurrences("Child.OnDisable"), 1);
        EXPECT_EQ(Occurrences("Child.OnDestroy"), 1);
        EXPECT_EQ(Occurrences("Parent.OnDisable"), c.parentGoes ? 1 : 0);
        EXPECT_EQ(Occurrences("Parent.OnDestroy"), c.parentGoes ? 1 : 0);
        // Compares positions in the trace. The counts above show that both entries are there, so
        // neither search ends at end().
        EXPECT_LT(std::find(Trace().begin(), Trace().end(), "Child.OnDisable"),
                  std::find(Trace().begin(), Trace().end(), "Child.OnDestroy"));
        EXPECT_FALSE(childRef);
        EXPECT_EQ(static_cast<bool>(parentRef), !c.parentGoes);
        if (!c.parentGoes) {
            // The surviving parent must also have let go of its child, not just hold a dead entry.
            EXPECT_EQ(parentRef->transform()->childCount(), 0);
        }
        w.Step();
    }
}

// Tells whether the probe or its whole object is destroyed, and how long the game stands still
// meanwhile.
struct DestroyDelayCase {
    const char* what;
    bool destroyComponent;
    int pausedFrames;  // frames at time scale 0 right after the call
};

TEST(Destroy, DelayedDestroyWaitsOnTheScaledClock) {
    const std::vector<DestroyDelayCase> cases = {
        {"object", false, 0},
        {"object, paused for a while", false, 120},
        {"component", true, 0},
        {"component, paused for a while", true, 120},
    };
    for (const DestroyDelayCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        Trace().clear();
        GameObject* object = GameObject::Create("Doomed");
        const Ref<GameObject> objectRef = object;
        const Ref<Probe> probeRef = object->AddComponent<Probe>();
        w.Step(3);
        // The cast gives both branches of the conditional a common type, Object*.
        Object::Destroy(c.destroyComponent ? static_cast<Object*>(probeRef.get()) : object, 0.5f);
        if (c.pausedFrames > 0) {
            Time::SetTimeScale(0.0f);
            // 120 frames at 1/60 s are 2 s, four times the delay, so a timer on unscaled time
            // would have fired here.
            w.Step(c.pausedFrames);
            EXPECT_TRUE(probeRef);
            Time::SetTimeScale(1.0f);
        }
        // Paused frames add nothing, so with or without them the probe has one frame left after
        // these 29.
        w.Step(29);  // 29/60 s
        EXPECT_TRUE(probeRef);
        w.Step();  // 30/60 s: due
        EXPECT_FALSE(probeRef);
        // With only the component destroyed, the object has to outlive it.
        EXPECT_EQ(static_cast<bool>(objectRef), c.destroyComponent);
        // One line either way, since the object case also ends the probe exactly once.
        EXPECT_EQ(TraceWith("OnDestroy"), (Lines{"Doomed.OnDestroy"}));
    }
}

TEST(Destroy, DestroyingAComponentLeavesTheObjectAndItsOtherComponents) {
    TestWorld w;
    GameObject* object = GameObject::Create("Jet");
    GameObject* child = GameObject::Create("Gun", object->transform());
    Probe* first = object->AddComponent<Probe>();
    Probe* second = object->AddComponent<Probe>();
    first->Id = "first";
    // The Ids tell two components of the same type apart in the trace, as in
    // "Jet/first.OnDisable".
    second->Id = "second";
    const Ref<Probe> firstRef = first;
    const Ref<GameObject> childRef = child;
    w.Step();
    Trace().clear();
    Object::Destroy(first);
    EXPECT_EQ(object->GetComponent<Probe>(), first) << "still there until the end of the frame";
    w.Step();
    EXPECT_EQ(Trace(), (Lines{"Jet/first.OnDisable", "Jet/first.OnDestroy"}));
    EXPECT_FALSE(firstRef);
    // With the first one gone, the second is the whole list and no empty place is left behind.
    EXPECT_EQ(object->GetComponents<Probe>(), std::vector<Probe*>{second});
    EXPECT_TRUE(childRef);
    EXPECT_EQ(GameObject::Find("Jet"), object);
    const int updates = second->Updates;
    w.Step();
    // The remaining probe must still get its one update per frame after its neighbour was taken
    // out.
    EXPECT_EQ(second->Updates, updates + 1);

    // The transform is the object's: destroying it alone is refused.
    w.log().Clear();
    // Refusing shows in two ways: a logged message, and an object that is still found after the
    // frame in which it would have gone.
    Object::Destroy(object->transform());
    w.Step();
    EXPECT_TRUE(w.log().Contains("Can't destroy the Transform of 'Jet'"));
    EXPECT_EQ(GameObject::Find("Jet"), object);
}

TEST(Destroy, OnDestroyMayDestroyMoreInTheSameFrame) {
    TestWorld w;
    GameObject* first = GameObject::Create("First");
    GameObject* second = GameObject::Create("Second");
    second->AddComponent<Probe>();
    const Ref<GameObject> secondRef = second;
    // The request is made while the end-of-frame destruction is already under way. The Ref is
    // captured by value, so the hook keeps its own handle to the second object.
    first->AddComponent<Hook>()->OnDestroyed = [secondRef](Hook&) { Object::Destroy(secondRef); };
    w.Step();
    Trace().clear();
    Object::Destroy(first);
    w.Step();
    // A single step was enough, so requests that arrive during the destruction are handled in the
    // same pass and not left for the next frame.
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(Trace(), (Lines{"Second.OnDisable", "Second.OnDestroy"}));
}

TEST(Destroy, ObjectThatNeverWokeGoesWithoutCallbacks) {
    TestWorld w;
    GameObject* sleeper = GameObject::Create("Sleeper");
    // Deactivated before the probe is added, so the probe never wakes. Without a wake there is
    // nothing for OnDisable or OnDestroy to undo.
    sleeper->SetActive(false);
    sleeper->AddComponent<Probe>();
    const Ref<GameObject> ref = sleeper;
    Trace().clear();
    Object::Destroy(sleeper);
    w.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(Trace(), Lines{});
}

}  // namespace
