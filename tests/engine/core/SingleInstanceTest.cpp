/*
 * Checks that one component at a time holds the single-instance place, and what becomes of those
 * that come too late. Keeper claims as it wakes and releases as it is destroyed, writing both to
 * the shared trace, which each test clears first so that it can compare the exact order. The frame
 * step matters: a declined copy's object is marked at once but goes away only when the step ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using core_tests::Trace;
using testing_support::TestWorld;

namespace {

// The pattern game singletons follow: claim in Awake, release in OnDestroy.
class Keeper : public Behaviour {
public:
    void Awake() override {
        Claimed = SingleInstance<Keeper>::Claim(*this);
        Trace().push_back(name() + (Claimed ? ".Claimed" : ".Declined"));
    }
    void OnDestroy() override {
        // Declined copies call this too, so a release by one that doesn't hold the place must
        // leave the holder alone.
        SingleInstance<Keeper>::Release(*this);
        Trace().push_back(name() + ".OnDestroy");
    }
    bool Claimed = false;
};

TEST(SingleInstance, SecondCopyDestroysItsOwnObjectAtTheEndOfTheFrame) {
    TestWorld w;
    Trace().clear();
    Keeper* first = GameObject::Create("First")->AddComponent<Keeper>();
    EXPECT_EQ(SingleInstance<Keeper>::Get(), first);

    GameObject* second = GameObject::Create("Second");
    GameObject* secondChild = GameObject::Create("SecondChild", second->transform());
    second->AddComponent<Keeper>();
    // A Ref turns false once its object is destroyed, so it can be tested after the step, when the
    // raw pointer could not be used.
    const Ref<GameObject> secondRef = second;
    const Ref<GameObject> childRef = secondChild;
    EXPECT_EQ(SingleInstance<Keeper>::Get(), first);
    EXPECT_TRUE(secondRef) << "still there until the frame ends";
    EXPECT_TRUE(second->IsDestroyPending());

    // A copy made by Instantiate wakes at once and declines the same way.
    const Ref<GameObject> copyRef = Object::Instantiate(first->gameObject());
    EXPECT_TRUE(copyRef);

    w.Step();
    EXPECT_FALSE(secondRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(SingleInstance<Keeper>::Get(), first);
    EXPECT_EQ(GameObject::Find("First"), first->gameObject());
    // The instantiated copy is also named First, so the last two First lines are its own; the
    // original claimed and was never destroyed.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"First.Claimed", "Second.Declined", "First.Declined",
                                                 "Second.OnDestroy", "First.OnDestroy"}));
}

TEST(SingleInstance, NewOneClaimsOnceTheFirstIsDestroyed) {
    TestWorld w;
    Trace().clear();
    Keeper* first = GameObject::Create("First")->AddComponent<Keeper>();
    w.Step();
    Object::Destroy(first->gameObject());
    w.Step();
    EXPECT_EQ(SingleInstance<Keeper>::Get(), nullptr);
    Keeper* next = GameObject::Create("Next")->AddComponent<Keeper>();
    EXPECT_TRUE(next->Claimed);
    EXPECT_EQ(SingleInstance<Keeper>::Get(), next);

    // One whose destruction is under way no longer holds the place.
    Object::Destroy(next->gameObject());
    Keeper* third = GameObject::Create("Third")->AddComponent<Keeper>();
    EXPECT_TRUE(third->Claimed);
    const Ref<Keeper> thirdRef = third;
    w.Step(2);
    EXPECT_TRUE(thirdRef);
    EXPECT_EQ(SingleInstance<Keeper>::Get(), third) << "the old one's OnDestroy leaves the new one in place";
}

}  // namespace
