/*
 * Checks that transforms combine position, rotation and scale down a chain of parents, and that
 * changing the parent keeps the right values and sends the right activation callbacks. The pose
 * tests set local values, read world values and then go the other way. The activation test reads
 * the callbacks from the shared trace, which it clears between stages. The last test looks up
 * children by path and tries to close a loop in the tree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "tests/engine/core/Probe.h"
#include "tests/engine/math/MathExpect.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using core_tests::Probe;
using core_tests::Trace;
using testing_support::TestWorld;
using Lines = std::vector<std::string>;

namespace {

struct Pose {
    Vector3 position;
    Vector3 euler;
    // Defaults to one so that a case may leave it out; a zero scale would collapse the children
    // onto their parent.
    Vector3 scale = Vector3::one;
};

// Expected values worked out by hand: yaw 90 takes forward to right and right to back; pitch 90
// takes forward to down and up to forward.
struct HierarchyCase {
    const char* what;
    Pose grandparent;
    Pose parent;
    Pose child;
    // Position, forward and up are the child's expected world values, while the three poses above
    // are local to each parent.
    Vector3 position;
    Vector3 forward;
    Vector3 up;
};

TEST(Transform, WorldPoseComposesThroughParentsWithRotationAndScale) {
    // A point is scaled, then turned, then moved, once for each parent. In the first case (1, 0,
    // 0) doubles to (2, 0, 0), yaw 90 turns it to (0, 0, -2), and the parent's position makes it
    // (10, 0, -2). In the last, (0, 0, 3) turns to (3, 0, 0), moves to (4, 0, 0), doubles to (8,
    // 0, 0) and ends at (9, 1, 1).
    const std::vector<HierarchyCase> cases = {
        {"scaled, yawed parent",
         {},
         {{10, 0, 0}, {0, 90, 0}, {2, 2, 2}},
         {{1, 0, 0}, {0, 0, 0}},
         {10, 0, -2},
         Vector3::right,
         Vector3::up},
        {"yaw on yaw", {}, {{0, 0, 0}, {0, 90, 0}}, {{0, 0, 1}, {0, 90, 0}}, {1, 0, 0}, Vector3::back, Vector3::up},
        {"stretched grandparent, pitched parent",
         {{0, 5, 0}, {0, 0, 0}, {1, 3, 1}},
         {{0, 1, 0}, {90, 0, 0}},
         {{0, 0, 2}, {0, 0, 0}},
         {0, 2, 0},
         Vector3::down,
         Vector3::forward},
        {"offset everywhere",
         {{1, 1, 1}, {0, 0, 0}, {2, 2, 2}},
         {{1, 0, 0}, {0, 90, 0}, {1, 1, 1}},
         {{0, 0, 3}, {90, 0, 0}},
         {9, 1, 1},
         Vector3::down,
         Vector3::right},
    };
    // One world serves all the cases, so objects of the same names pile up in it; each pass must
    // reach its own by pointer, not by name.
    TestWorld w;
    for (const HierarchyCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* grandparent = GameObject::Create("Grandparent");
        GameObject* parent = GameObject::Create("Parent", grandparent->transform());
        GameObject* child = GameObject::Create("Child", parent->transform());
        const std::vector<std::pair<GameObject*, const Pose*>> poses = {
            {grandparent, &c.grandparent}, {parent, &c.parent}, {child, &c.child}};
        for (const auto& [object, pose] : poses) {
            object->transform()->SetLocalPosition(pose->position);
            object->transform()->SetLocalEulerAngles(pose->euler);
            object->transform()->SetLocalScale(pose->scale);
        }
        Transform* t = child->transform();
        EXPECT_TRUE(Near(t->position(), c.position, 1e-4f));
        EXPECT_TRUE(Near(t->forward(), c.forward, 1e-5f));
        EXPECT_TRUE(Near(t->up(), c.up, 1e-5f));
        // The child's local position is a point in the parent's space, so this route must agree
        // with the child's own world position.
        EXPECT_TRUE(Near(parent->transform()->TransformPoint(c.child.position), c.position, 1e-4f));

        // Setting world values under the same parents reads them back.
        t->SetPosition(Vector3(3, -4, 5));
        t->SetRotation(Quaternion::Euler(10, 20, 30));
        EXPECT_TRUE(Near(t->position(), Vector3(3, -4, 5), 1e-4f));
        EXPECT_TRUE(SameRotation(t->rotation(), Quaternion::Euler(10, 20, 30), 1e-5f));
        EXPECT_TRUE(Near(t->InverseTransformPoint(t->TransformPoint(Vector3(1, 2, 3))), Vector3(1, 2, 3), 1e-4f));
    }
}

struct ReparentCase {
    bool worldPositionStays;
    Vector3 position;
    Vector3 localPosition;
    Vector3 forward;
    // The scale in the world. Where the world pose stays, it remains one under a parent of scale
    // 2, so the local scale has to become a half.
    Vector3 lossyScale;
};

TEST(Transform, SetParentKeepsTheWorldPoseOrTheLocalOne) {
    // New parent at (5, 0, 0), yawed 90, scale 2; the child starts at (1, 2, 3) yawed 30 with no parent.
    const Quaternion yaw30 = Quaternion::Euler(0, 30, 0);
    // Keeping the world pose: (1, 2, 3) is (-4, 2, 3) from the parent, (-3, 2, -4) with the yaw
    // undone, and (-1.5, 1, -2) after halving. Keeping the local pose: (1, 2, 3) doubles to (2, 4,
    // 6), turns to (6, 4, -2) and moves to (11, 4, -2), while the yaws add up to 120.
    const std::vector<ReparentCase> cases = {
        {true, {1, 2, 3}, {-1.5f, 1, -2}, yaw30 * Vector3::forward, Vector3::one},
        {false, {11, 4, -2}, {1, 2, 3}, Quaternion::Euler(0, 120, 0) * Vector3::forward, {2, 2, 2}},
    };
    TestWorld w;
    for (const ReparentCase& c : cases) {
        SCOPED_TRACE(c.worldPositionStays);
        GameObject* parent = GameObject::Create("Parent");
        parent->transform()->SetPosition(Vector3(5, 0, 0));
        parent->transform()->SetEulerAngles(Vector3(0, 90, 0));
        parent->transform()->SetLocalScale(Vector3(2, 2, 2));
        Transform* child = GameObject::Create("Child")->transform();
        child->SetPosition(Vector3(1, 2, 3));
        child->SetRotation(yaw30);

        child->SetParent(parent->transform(), c.worldPositionStays);
        EXPECT_EQ(child->parent(), parent->transform());
        EXPECT_EQ(parent->transform()->GetChild(0), child);
        EXPECT_TRUE(Near(child->position(), c.position, 1e-4f));
        EXPECT_TRUE(Near(child->localPosition(), c.localPosition, 1e-4f));
        EXPECT_TRUE(Near(child->forward(), c.forward, 1e-5f));
        EXPECT_TRUE(Near(child->lossyScale(), c.lossyScale, 1e-5f));

        // Back to the root, keeping the world pose.
        const Vector3 world = child->position();
        // With no second argument the world pose is kept. At the root, local and world values are
        // the same, so the child's local scale takes over the 2 it had gained from the parent in
        // the second case.
        child->SetParent(nullptr);
        EXPECT_EQ(child->parent(), nullptr);
        EXPECT_EQ(parent->transform()->childCount(), 0);
        EXPECT_TRUE(Near(child->position(), world, 1e-4f));
        EXPECT_TRUE(Near(child->localPosition(), world, 1e-4f));
        EXPECT_TRUE(Near(child->localScale(), c.lossyScale, 1e-5f));
    }
}

TEST(Transform, ReparentingFollowsTheNewParentsActivation) {
    TestWorld w;
    GameObject* hangar = GameObject::Create("Hangar");
    hangar->SetActive(false);
    GameObject* jet = GameObject::Create("Jet");
    Probe* probe = jet->AddComponent<Probe>();
    w.Step();
    // Cleared after a step, so the probe's waking and Start are already past and just the effects
    // of the moves are compared.
    Trace().clear();

    jet->transform()->SetParent(hangar->transform());
    EXPECT_EQ(Trace(), Lines{"Jet.OnDisable"});
    EXPECT_TRUE(jet->activeSelf());
    EXPECT_FALSE(jet->activeInHierarchy());
    const int updates = probe->Updates;
    w.Step();
    EXPECT_EQ(probe->Updates, updates);
    jet->transform()->SetParent(nullptr);
    // Coming back enables the probe again but does not wake it a second time.
    EXPECT_EQ(Trace(), (Lines{"Jet.OnDisable", "Jet.OnEnable"}));
    EXPECT_TRUE(jet->activeInHierarchy());

    // One that never woke under an inactive parent wakes when it moves out.
    Trace().clear();
    GameObject* spare = GameObject::Create("Spare", hangar->transform());
    spare->AddComponent<Probe>();
    // Adding a component under an inactive parent calls nothing yet; Awake waits until the object
    // first becomes active.
    EXPECT_EQ(Trace(), Lines{});
    spare->transform()->SetParent(jet->transform());
    EXPECT_EQ(Trace(), (Lines{"Spare.Awake", "Spare.OnEnable"}));
    w.Step();
    // Start comes with the next frame, not with the move. Jet had its Start in the first step, so
    // it adds no line here.
    EXPECT_EQ(Trace(), (Lines{"Spare.Awake", "Spare.OnEnable", "Spare.Start"}));
}

TEST(Transform, FindByPathAndNoCycles) {
    TestWorld w;
    GameObject* carrier = GameObject::Create("Carrier");
    GameObject* deck = GameObject::Create("Deck", carrier->transform());
    GameObject* tower = GameObject::Create("Tower", carrier->transform());
    GameObject* jet = GameObject::Create("Jet", deck->transform());
    GameObject* gun = GameObject::Create("Gun", jet->transform());
    gun->SetActive(false);

    // Each part of a path names a direct child of the one before, in full: Jet alone fails because
    // it is a grandchild, and Dec does not match Deck. A slash at the end changes nothing.
    const std::vector<std::pair<const char*, GameObject*>> cases = {
        {"Deck", deck},   {"Tower", tower},      {"Deck/Jet", jet},      {"Deck/Jet/Gun", gun},  // inactive too
        {"Jet", nullptr}, {"Deck/Gun", nullptr}, {"Deck/Nope", nullptr}, {"Tower/Jet", nullptr},
        {"Dec", nullptr}, {"Deck/", deck},
    };
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(carrier->transform()->Find(path), expected ? expected->transform() : nullptr);
    }
    EXPECT_EQ(deck->transform()->Find("Jet/Gun"), gun->transform());
    EXPECT_EQ(carrier->transform()->GetChild(1), tower->transform());
    EXPECT_EQ(gun->transform()->root(), carrier->transform());

    // A parent under its own descendant would make a loop: refused.
    deck->transform()->SetParent(gun->transform());
    // The refused call leaves the old parent in place rather than detaching the object.
    EXPECT_EQ(deck->transform()->parent(), carrier->transform());
    EXPECT_FALSE(gun->transform()->IsChildOf(tower->transform()));
    // Any ancestor counts, not just the direct parent: gun reaches carrier through jet and deck.
    EXPECT_TRUE(gun->transform()->IsChildOf(carrier->transform()));
}

}  // namespace
