/*
 * Checks that Object::Instantiate makes a separate, correctly woken copy of an object tree,
 * whether the source is a staged template or a live object. The tests share the Trace list, to
 * which probes add a line per callback, so they clear it just before the action under test and
 * then compare it whole. Frames advance through TestWorld::Step. A copy that is active in the
 * hierarchy runs Awake and OnEnable inside the call and Start in a later frame, while an inactive
 * one stays silent until something activates it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "tests/engine/core/Hook.h"
#include "tests/engine/core/Probe.h"
#include "tests/engine/math/MathExpect.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using core_tests::Hook;
using core_tests::Probe;
using core_tests::Trace;
using testing_support::TestWorld;
using Lines = std::vector<std::string>;

namespace {

// A prefab built in code: "Jet" with a child "Gun", a probe on each, never live.
struct JetPrefab {
    JetPrefab() {
        staged.push_back(GameObject::CreateStaged("Jet"));
        staged.push_back(GameObject::CreateStaged("Gun"));
        jet = staged[0].get();
        gun = staged[1].get();
        gun->transform()->SetParent(jet->transform(), false);
        // TraceFrames makes a probe trace its per-frame calls too. The copies inherit the flag,
        // which is why their Update and OnGUI lines appear in frame 3.
        for (GameObject* object : {jet, gun}) object->AddComponent<Probe>()->TraceFrames = true;
        World::MarkTemplates(staged);
    }
    // Owns both objects; jet and gun below only borrow them, so they are valid no longer than this
    // struct.
    std::vector<std::unique_ptr<GameObject>> staged;
    GameObject* jet;
    GameObject* gun;
};

TEST(Instantiate, CopyWakesInsideInstantiateAndStartsNextFrame) {
    TestWorld w;
    // Declared after the world, so the staged objects are destroyed before the world is.
    JetPrefab prefab;
    GameObject* copy = nullptr;
    int frame = 0;
    GameObject::Create("Spawner")->AddComponent<Hook>()->OnUpdate = [&](Hook&) {
        // Acts in the second Update alone, so stepping on into frame 3 makes no further copy.
        if (++frame != 2) return;
        Trace().push_back("Spawner.Update");
        copy = Object::Instantiate(prefab.jet, Vector3(0, 0, 0), Quaternion::identity);
        Trace().push_back("Spawner.Instantiated");
    };
    Trace().clear();
    // Had the copy joined the frame it was made in, its Start or Update lines would follow
    // Spawner.Instantiated.
    w.Step(2);
    // Woken within the call; not updated in the frame it was made.
    EXPECT_EQ(Trace(), (Lines{"Spawner.Update", "Jet.Awake", "Jet.OnEnable", "Gun.Awake", "Gun.OnEnable",
                              "Spawner.Instantiated"}));
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->GetComponent<Probe>()->started());

    Trace().clear();
    w.Step();  // frame 3 owes a fixed step
    EXPECT_EQ(Trace(), (Lines{"Jet.Start", "Gun.Start", "Jet.FixedUpdate", "Gun.FixedUpdate", "Jet.Update",
                              "Gun.Update", "Jet.LateUpdate", "Gun.LateUpdate", "Jet.OnGUI", "Gun.OnGUI"}));
    // The prefab itself is never live.
    EXPECT_FALSE(prefab.jet->GetComponent<Probe>()->awakened());
    // Template and copy are both named Jet, so getting the copy shows that Find passes over
    // templates.
    EXPECT_EQ(GameObject::Find("Jet"), copy);
}

TEST(Instantiate, CopiesTheTreeAndPointsInnerReferencesAtTheCopies) {
    TestWorld w;
    GameObject* base = GameObject::Create("Base");
    Probe* baseProbe = base->AddComponent<Probe>();
    GameObject* jet = GameObject::Create("Jet");
    jet->SetTag("Enemy");
    jet->SetLayer(3);
    GameObject* gun = GameObject::Create("Gun", jet->transform());
    gun->transform()->SetLocalPosition(Vector3(0, 1, 2));
    GameObject* light = GameObject::Create("Light", gun->transform());
    light->SetActive(false);
    GameObject::Create("Wing", jet->transform());

    Probe* jetProbe = jet->AddComponent<Probe>();
    Probe* gunProbe = gun->AddComponent<Probe>();
    Probe* spare = gun->AddComponent<Probe>();
    spare->Id = "spare";
    // The object is live, so this probe has already run Awake and OnEnable; the flag is what the
    // copy must carry over.
    spare->SetEnabled(false);
    jetProbe->Count = 7;
    jetProbe->Text = "hawk";
    jetProbe->Target = gun;        // inside the tree
    jetProbe->Partner = gunProbe;  // inside the tree
    gunProbe->Target = base;       // outside
    gunProbe->Partner = jetProbe;  // inside, towards the root
    // A listener holds an object, a component, a method name and an argument. One listener points
    // into the tree and one out of it, to tell remapped references from kept ones.
    jetProbe->Fired.AddListener({gun, gunProbe, "Ping", {}});
    jetProbe->Fired.AddListener({base, baseProbe, "Ping", {}});
    w.Step();

    Trace().clear();
    GameObject* copy = Object::Instantiate(jet, Vector3(10, 0, 0), Quaternion::Euler(0, 90, 0));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, jet);
    EXPECT_EQ(Trace(), (Lines{"Jet.Awake", "Jet.OnEnable", "Gun.Awake", "Gun.OnEnable", "Gun/spare.Awake"}))
        << "the disabled copy wakes but is not enabled";

    EXPECT_EQ(copy->name(), "Jet");
    EXPECT_EQ(copy->tag(), "Enemy");
    EXPECT_EQ(copy->layer(), 3);
    ASSERT_EQ(copy->transform()->childCount(), 2);
    EXPECT_EQ(copy->transform()->GetChild(1)->gameObject()->name(), "Wing");
    GameObject* gunCopy = copy->transform()->GetChild(0)->gameObject();
    ASSERT_NE(gunCopy, gun);
    EXPECT_EQ(gunCopy->name(), "Gun");
    EXPECT_TRUE(Near(gunCopy->transform()->localPosition(), Vector3(0, 1, 2)));
    Transform* lightCopy = copy->transform()->Find("Gun/Light");
    ASSERT_NE(lightCopy, nullptr);
    EXPECT_NE(lightCopy, light->transform());
    EXPECT_FALSE(lightCopy->gameObject()->activeSelf());

    // The copy's pose is the one asked for; children keep their local pose under it.
    EXPECT_TRUE(Near(copy->transform()->position(), Vector3(10, 0, 0)));
    // The 90 degree turn about y takes the local offset (0, 1, 2) to (2, 1, 0); adding the root's
    // (10, 0, 0) gives (12, 1, 0).
    EXPECT_TRUE(Near(gunCopy->transform()->position(), Vector3(12, 1, 0), 1e-4f));

    auto* jetCopyProbe = copy->GetComponent<Probe>();
    const std::vector<Probe*> gunCopyProbes = gunCopy->GetComponents<Probe>();
    // Components keep the order they were added in, so index 0 is the copy of gunProbe and index 1
    // the copy of spare.
    ASSERT_EQ(gunCopyProbes.size(), 2u);
    EXPECT_EQ(jetCopyProbe->Count, 7);
    EXPECT_EQ(jetCopyProbe->Text, "hawk");
    EXPECT_EQ(jetCopyProbe->Target.get(), gunCopy);
    EXPECT_EQ(jetCopyProbe->Partner.get(), gunCopyProbes[0]);
    EXPECT_EQ(gunCopyProbes[0]->Target.get(), base);
    EXPECT_EQ(gunCopyProbes[0]->Partner.get(), jetCopyProbe);
    EXPECT_EQ(gunCopyProbes[1]->Id, "spare");
    EXPECT_FALSE(gunCopyProbes[1]->enabled());

    // The original is untouched.
    EXPECT_EQ(jetProbe->Target.get(), gun);
    EXPECT_EQ(gunProbe->Partner.get(), jetProbe);
    EXPECT_EQ(jet->transform()->childCount(), 2);

    // Event listeners inside the tree call the copies; outside ones stay.
    gunCopy->SetName("GunCopy");
    Trace().clear();
    // Gun and its copy had the same name until the rename, so only now can the trace show which of
    // the two was pinged.
    jetCopyProbe->Fire();
    EXPECT_EQ(Trace(), (Lines{"GunCopy.Ping", "Base.Ping"}));
}

struct SleepingCopyCase {
    const char* what;
    std::function<GameObject*(GameObject& original)> instantiate;
    // What the trace holds after instantiate returns, including lines the original causes.
    Lines atInstantiate;
    std::function<void(GameObject& copy)> wake;
};

TEST(Instantiate, CopyThatIsNotActiveInTheHierarchyWakesWhenActivated) {
    const std::vector<SleepingCopyCase> cases = {
        {"inactive original",
         [](GameObject& original) {
             original.SetActive(false);
             // The copy inherits the inactive state, so it has to be activated itself. In the
             // other case the copy is active but its parent is not, so activating the parent is
             // enough.
             return Object::Instantiate(&original);
         },
         {"Jet.OnDisable"},  // the original's
         [](GameObject& copy) { copy.SetActive(true); }},
        {"under an inactive parent",
         [](GameObject& original) {
             GameObject* parent = GameObject::Create("Hangar");
             parent->SetActive(false);
             return Object::Instantiate(&original, parent->transform());
         },
         {},
         [](GameObject& copy) { copy.transform()->parent()->gameObject()->SetActive(true); }},
    };
    for (const SleepingCopyCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        GameObject* original = GameObject::Create("Jet");
        original->transform()->SetLocalPosition(Vector3(1, 2, 3));
        original->AddComponent<Probe>();
        // Lets the original get through its own Awake and Start, so later Jet lines can only come
        // from the copy or from a change to the original.
        w.Step();
        Trace().clear();
        GameObject* copy = c.instantiate(*original);
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(Near(copy->transform()->localPosition(), Vector3(1, 2, 3)));
        EXPECT_EQ(Trace(), c.atInstantiate);
        Trace().clear();
        w.Step(2);
        EXPECT_EQ(Trace(), Lines{});
        c.wake(*copy);
        EXPECT_EQ(Trace(), (Lines{"Jet.Awake", "Jet.OnEnable"}));
        w.Step();
        // The trace was not cleared after waking, so the list shows Start running once, after the
        // two calls made during activation.
        EXPECT_EQ(Trace(), (Lines{"Jet.Awake", "Jet.OnEnable", "Jet.Start"}));
    }
}

}  // namespace
