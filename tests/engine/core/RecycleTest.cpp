#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/Describe.h"
#include "engine/core/SmallVector.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/core/Hook.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using core_tests::Hook;
using core_tests::Probe;
using testing_support::TestWorld;

namespace {

// Counts the storages of its kind that exist, wherever they are (live, or retired in a pool).
class Counted : public Behaviour {
public:
    static void Describe(TypeInfo<Counted>& t) { t.Field("Power", &Counted::Power); }
    static void* operator new(std::size_t size) {
        ++storages;
        return ::operator new(size);
    }
    static void operator delete(void* p) {
        --storages;
        ::operator delete(p);
    }
    static inline int storages = 0;

    int Power = 0;
};

// A shot: described fields, a reference into its own tree, state of its life, an optional expiry.
class Shell : public Behaviour {
public:
    static void Describe(TypeInfo<Shell>& t) {
        t.Field("Power", &Shell::Power).Field("Tags", &Shell::Tags).Field("Home", &Shell::Home).Field("Life", &Shell::Life);
        t.Method("Expire", &Shell::Expire);
    }
    void Start() override {
        ++starts;
        if (Life > 0) Invoke("Expire", Life);
    }
    void Expire() { Destroy(gameObject()); }

    int Power = 1;
    SmallVector<std::string, 2> Tags{"Enemy"};
    Ref<GameObject> Home;
    float Life = 0;
    // Not described: what one life did
    int starts = 0;
    int hits = 0;
    std::vector<int> history;
};

// Adds a Counted to its object when it starts, as launchers add their sound source.
class Adder : public Behaviour {
public:
    static void Describe(TypeInfo<Adder>&) {}
    void Start() override { gameObject()->AddComponent<Counted>()->Power = 7; }
};

// Counts what enters and leaves its trigger.
class Gate : public Behaviour {
public:
    static void Describe(TypeInfo<Gate>&) {}
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerExit(Collider&) override { ++exits; }
    int enters = 0;
    int exits = 0;
};

// A prefab built in code: "Shot" (tagged "Bullet") with a Shell and a Counted, and a child "Tracer".
struct ShotPrefab {
    ShotPrefab() {
        staged.push_back(GameObject::CreateStaged("Shot"));
        staged.push_back(GameObject::CreateStaged("Tracer"));
        shot = staged[0].get();
        tracer = staged[1].get();
        tracer->transform()->SetParent(shot->transform(), false);
        tracer->transform()->SetLocalPosition(Vector3(0, 0, -1));
        shot->SetTag("Bullet");
        shell = shot->AddComponent<Shell>();
        shell->Power = 5;
        shell->Tags = {"Player", "Flak"};
        shell->Home = shot;
        shot->AddComponent<Counted>()->Power = 3;
        tracer->AddComponent<Counted>()->Power = 4;
        World::MarkTemplates(staged);
    }
    std::vector<std::unique_ptr<GameObject>> staged;
    GameObject* shot;
    GameObject* tracer;
    Shell* shell;
};

TEST(Recycle, ARecycledCopyStartsAsANewOne) {
    TestWorld w;
    ShotPrefab prefab;
    GameObject* first = Object::Instantiate(prefab.shot, Vector3(1, 2, 3), Quaternion::identity);
    Shell* firstShell = first->GetComponent<Shell>();
    w.Step();
    // A life that changes everything it can.
    firstShell->Power = 99;
    firstShell->Tags = {"A", "B", "C"};
    firstShell->hits = 4;
    firstShell->history = {1, 2, 3};
    first->SetTag("Untagged");
    first->SetActive(false);
    first->SetActive(true);
    const Ref<GameObject> oldObject(first);
    const Ref<Shell> oldShell(firstShell);
    const Ref<Transform> oldTracer(first->transform()->GetChild(0));
    Object::Destroy(first);
    w.Step();
    EXPECT_FALSE(oldObject);
    EXPECT_FALSE(oldShell);
    EXPECT_FALSE(oldTracer);
    EXPECT_EQ(w.world().RetiredCount(*prefab.shot), 1u);

    GameObject* second = Object::Instantiate(prefab.shot, Vector3(4, 5, 6), Quaternion::identity);
    EXPECT_EQ(w.world().RetiredCount(*prefab.shot), 0u);
    ASSERT_EQ(second, first) << "the retired copy's memory is taken";
    Shell* shell = second->GetComponent<Shell>();
    ASSERT_EQ(shell, firstShell);
    // Fields from the template, everything else as constructed, with new handles.
    EXPECT_EQ(shell->Power, 5);
    EXPECT_EQ(shell->Tags, (std::vector<std::string>{"Player", "Flak"}));
    EXPECT_EQ(shell->Home.get(), second) << "a reference into the tree lands on the new copy";
    EXPECT_EQ(shell->hits, 0);
    EXPECT_TRUE(shell->history.empty());
    EXPECT_EQ(shell->starts, 0);
    EXPECT_FALSE(shell->started());
    EXPECT_TRUE(shell->awakened()) << "the copy wakes at once";
    EXPECT_EQ(second->tag(), "Bullet");
    EXPECT_FALSE(second->IsDestroyPending());
    EXPECT_TRUE(second->activeInHierarchy());
    EXPECT_EQ(second->transform()->position(), Vector3(4, 5, 6));
    ASSERT_EQ(second->transform()->childCount(), 1);
    Transform* tracer = second->transform()->GetChild(0);
    EXPECT_EQ(tracer->parent(), second->transform());
    EXPECT_EQ(tracer->position(), Vector3(4, 5, 5));
    EXPECT_EQ(tracer->GetComponent<Counted>()->Power, 4);
    EXPECT_FALSE(oldObject) << "old references stay empty";
    EXPECT_FALSE(oldShell);
    const Ref<Shell> newShell(shell);
    EXPECT_EQ(newShell.get(), shell);
    EXPECT_NE(newShell.handle(), oldShell.handle());
    // Found by tag and type again, and called from the next frame on.
    std::vector<GameObject*> bullets;
    GameObject::FindGameObjectsWithTag("Bullet", bullets);
    EXPECT_EQ(bullets, std::vector<GameObject*>{second});
    EXPECT_EQ(Object::FindObjectOfType<Shell>(), shell);
    w.Step();
    EXPECT_EQ(shell->starts, 1);
    EXPECT_EQ(prefab.shell->starts, 0) << "the template stays a template";
}

TEST(Recycle, APoolNeverHandsOutALiveObject) {
    TestWorld w;
    ShotPrefab prefab;
    std::vector<GameObject*> copies;
    for (int i = 0; i < 4; ++i) copies.push_back(Object::Instantiate(prefab.shot));
    w.Step();
    // Destroyed twice in a frame, and once with a delay as well: retired once.
    Object::Destroy(copies[0]);
    Object::Destroy(copies[0]);
    Object::Destroy(copies[0], 0.05f);
    Object::Destroy(copies[1]);
    w.Step();
    EXPECT_EQ(w.world().RetiredCount(*prefab.shot), 2u);
    std::vector<GameObject*> live{copies[2], copies[3]};
    for (int i = 0; i < 4; ++i) live.push_back(Object::Instantiate(prefab.shot));
    w.Step(10);  // past the delayed destroy: it must not reach the copy now in that memory
    for (std::size_t i = 0; i < live.size(); ++i) {
        EXPECT_TRUE(live[i]->isLive()) << i;
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(live[i], live[j]) << i << " " << j;
    }
    std::vector<GameObject*> bullets;
    GameObject::FindGameObjectsWithTag("Bullet", bullets);
    EXPECT_EQ(bullets.size(), 6u);
    EXPECT_EQ(Object::FindObjectsOfType<Shell>().size(), 6u);
}

TEST(Recycle, DestroyingAndInstantiatingInsideCallbacksIsSafe) {
    TestWorld w;
    ShotPrefab prefab;
    GameObject* doomed = Object::Instantiate(prefab.shot);
    GameObject* reborn = nullptr;
    GameObject* third = nullptr;
    // While the doomed copy ends, a copy of the same template is made: never the one ending.
    Hook* hook = doomed->AddComponent<Hook>();
    hook->OnDestroyed = [&](Hook&) { reborn = Object::Instantiate(prefab.shot); };
    int frame = 0;
    GameObject::Create("Driver")->AddComponent<Hook>()->OnUpdate = [&](Hook&) {
        ++frame;
        if (frame == 2) Object::Destroy(doomed);
        if (frame == 4) {
            Object::DestroyImmediate(reborn);  // from inside Update, then made again at once
            third = Object::Instantiate(prefab.shot);
        }
    };
    w.Step(3);
    ASSERT_NE(reborn, nullptr);
    EXPECT_NE(reborn, doomed);
    EXPECT_TRUE(reborn->isLive());
    EXPECT_EQ(reborn->GetComponent<Shell>()->starts, 1);
    EXPECT_EQ(reborn->GetComponent<Hook>(), nullptr);
    EXPECT_EQ(w.world().RetiredCount(*prefab.shot), 1u) << "the doomed copy, once it had ended";
    w.Step(2);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third, reborn) << "destroyed immediately, so its memory was free for the next copy";
    EXPECT_EQ(w.world().RetiredCount(*prefab.shot), 1u);
    EXPECT_TRUE(third->isLive());
    EXPECT_EQ(third->GetComponent<Shell>()->starts, 1);
    EXPECT_EQ(Object::FindObjectsOfType<Shell>().size(), 1u);
}

TEST(Recycle, OnlyCopiesShapedAsTheirTemplateAreKept) {
    TestWorld w;
    ShotPrefab prefab;
    GameObject* original = GameObject::Create("Live");
    original->AddComponent<Counted>();
    GameObject* ofLive = Object::Instantiate(original);
    GameObject* lostChild = Object::Instantiate(prefab.shot);
    GameObject* lostComponent = Object::Instantiate(prefab.shot);
    GameObject* grown = Object::Instantiate(prefab.shot);
    w.Step();
    Object::Destroy(lostChild->transform()->GetChild(0)->gameObject());
    Object::Destroy(lostComponent->GetComponent<Counted>());
    GameObject::Create("Extra", grown->transform());
    w.Step();
    const int before = Counted::storages;
    for (GameObject* copy : {ofLive, lostChild, lostComponent, grown}) Object::Destroy(copy);
    w.Step();
    EXPECT_EQ(w.world().RetiredCount(*prefab.shot), 0u);
    // ofLive: 1 storage freed; lostChild: 1 (its root's); lostComponent: 1 (the tracer's); grown: 2.
    EXPECT_EQ(Counted::storages, before - 5);
}

TEST(Recycle, ACopyGoesBackToItsPoolWhenItsParentIsDestroyed) {
    TestWorld w;
    ShotPrefab prefab;
    GameObject* rack = GameObject::Create("Rack");
    GameObject* mounted = Object::Instantiate(prefab.shot, rack->transform());
    GameObject* moved = Object::Instantiate(prefab.shot);
    w.Step();
    moved->transform()->SetParent(mounted->transform());  // a copy under a copy: kept apart
    Object::Destroy(rack);
    w.Step();
    EXPECT_EQ(w.world().RetiredCount(*prefab.shot), 1u) << "the mounted copy had an extra child: freed";
    EXPECT_EQ(Object::Instantiate(prefab.shot), moved) << "the copy below it went back to the pool";
}

TEST(Recycle, ComponentsAddedInALifeAreBuiltAgainInTheirOwnStorage) {
    TestWorld w;
    std::vector<std::unique_ptr<GameObject>> staged;
    staged.push_back(GameObject::CreateStaged("Launcher"));
    staged[0]->AddComponent<Adder>();
    World::MarkTemplates(staged);
    const int before = Counted::storages;
    GameObject* copy = Object::Instantiate(staged[0].get());
    w.Step();
    ASSERT_NE(copy->GetComponent<Counted>(), nullptr);
    Counted* added = copy->GetComponent<Counted>();
    Object::Destroy(copy);
    w.Step();
    EXPECT_EQ(w.world().RetiredCount(*staged[0]), 1u);
    EXPECT_EQ(Counted::storages, before + 1) << "kept as a spare";

    GameObject* again = Object::Instantiate(staged[0].get());
    EXPECT_EQ(again, copy);
    EXPECT_EQ(again->GetComponent<Counted>(), nullptr) << "a new copy has only its template's parts";
    EXPECT_EQ(again->components().size(), 1u);
    w.Step();
    ASSERT_EQ(again->GetComponents<Counted>().size(), 1u);
    EXPECT_EQ(again->GetComponent<Counted>(), added) << "built in the spare";
    EXPECT_EQ(again->GetComponent<Counted>()->Power, 7);
    EXPECT_EQ(Counted::storages, before + 1);
    staged.clear();
}

TEST(Recycle, ATemplateDestroyedOrASceneChangeEmptiesItsPool) {
    const int before = Counted::storages;
    ShotPrefab kept;  // outlives the world
    {
        TestWorld w;
        auto prefab = std::make_unique<ShotPrefab>();
        for (int i = 0; i < 3; ++i) Object::Destroy(Object::Instantiate(prefab->shot));
        w.Step();
        EXPECT_EQ(w.world().RetiredCount(*prefab->shot), 3u);
        EXPECT_EQ(Counted::storages, before + 2 + 2 + 3 * 2);  // two templates, three copies
        prefab.reset();  // the template goes: so do its retired copies
        EXPECT_EQ(Counted::storages, before + 2);

        Object::Destroy(Object::Instantiate(kept.shot));
        w.Step();
        EXPECT_EQ(w.world().RetiredCount(*kept.shot), 1u);
        ASSERT_TRUE(w.LoadScene("Sample"));
        EXPECT_EQ(w.world().RetiredCount(*kept.shot), 0u);
        EXPECT_EQ(Counted::storages, before + 2);
        // The pool warms again in the new scene.
        GameObject* copy = Object::Instantiate(kept.shot);
        Object::Destroy(copy);
        w.Step();
        EXPECT_EQ(w.world().RetiredCount(*kept.shot), 1u);

        // A template changed since its copy retired makes new copies of its new shape.
        kept.shot->AddComponent<Probe>();
        GameObject* reshaped = Object::Instantiate(kept.shot);
        EXPECT_NE(reshaped->GetComponent<Probe>(), nullptr);
        EXPECT_EQ(w.world().RetiredCount(*kept.shot), 0u);
        EXPECT_EQ(Counted::storages, before + 2 + 2);  // the stale copy freed, the new one made
        Object::Destroy(reshaped);
        w.Step();
        EXPECT_EQ(w.world().RetiredCount(*kept.shot), 1u);
    }  // the world ends before the template: the pool goes with the world
    EXPECT_EQ(Counted::storages, before + 2);
}

TEST(Recycle, ASteadyStreamOfCopiesAllocatesNothingOnceWarm) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "allocations are counted in the build without sanitizers";
#endif
    TestWorld w;
    // Shots with a body and a sphere, fired through a trigger volume, each expiring by an invoke,
    // some by a delayed destroy; a ray and a sphere query every frame.
    ShotPrefab prefab;
    prefab.shell->Life = 0.2f;
    prefab.shot->AddComponent<SphereCollider>()->radius = 0.2f;
    auto* body = prefab.shot->AddComponent<Rigidbody>();
    body->useGravity = false;
    GameObject* volume = GameObject::Create("Volume");
    auto* trigger = volume->AddComponent<SphereCollider>();
    trigger->radius = 50.0f;
    trigger->isTrigger = true;
    Gate* gate = volume->AddComponent<Gate>();
    bool firing = true;
    std::vector<Collider*> near;
    std::vector<GameObject*> bullets;
    GameObject::Create("Gun")->AddComponent<Hook>()->OnUpdate = [&](Hook&) {
        if (!firing) return;
        for (int i = 0; i < 3; ++i) {
            GameObject* shot = Object::Instantiate(prefab.shot, Vector3(static_cast<float>(i), 0, 0), Quaternion::identity);
            shot->GetComponent<Rigidbody>()->SetVelocity(Vector3(0, 0, 100));
            if (i == 2) Object::Destroy(shot, 0.1f);
        }
        Physics::Raycast(Vector3(0, 0, -10), Vector3::forward, 100.0f);
        Physics::OverlapSphere(Vector3::zero, 5.0f, near);
        GameObject::FindGameObjectsWithTag("Bullet", bullets);
    };
    w.Step(120);  // warm: pools, lists and tables have grown to the stream
    ASSERT_GT(w.world().RetiredCount(*prefab.shot), 0u);
    testing_support::countedAllocations = 0;
    testing_support::countingAllocations = true;
    w.Step(120);
    testing_support::countingAllocations = false;
    EXPECT_EQ(testing_support::countedAllocations, 0);
    EXPECT_GE(bullets.size(), 30u) << "the stream is flowing";
    EXPECT_FALSE(near.empty());
    // The gun stops; every shot ends inside the volume, and each that entered it left it.
    firing = false;
    w.Step(30);
    GameObject::FindGameObjectsWithTag("Bullet", bullets);
    EXPECT_TRUE(bullets.empty());
    EXPECT_GT(gate->exits, 100);
    EXPECT_EQ(gate->enters, gate->exits);
}

}  // namespace
