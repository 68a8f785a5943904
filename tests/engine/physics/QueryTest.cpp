// Ray casts, sphere overlaps and ignored pairs against real worlds.
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class QueryTest : public PhysicsTest {};

// The ray starts at the centre of Bound, whose faces are 1000 m away, and Ring's near face is at
// 100 - 1 = 99. Triggers count as hits here, but the collider that holds the ray's origin does
// not, so the result is Ring with a normal facing back along the ray.
TEST_F(QueryTest, ARayFromInsideALargeTriggerHitsTheSmallerTriggerAheadOfIt) {
    Box("Bound", Vector3::zero, Vector3(2000, 2000, 2000), true);
    GameObject* ring = Box("Ring", Vector3(0, 0, 100), Vector3(10, 10, 2), true);
    auto hit = Physics::Raycast(Vector3::zero, Vector3::forward, 1000);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, ring->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit->distance, 99.0f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 99.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
    // Pointing away from the ring, the only collider around is the one the ray starts in.
    EXPECT_FALSE(Physics::Raycast(Vector3::zero, Vector3::back, 1000));
}

TEST_F(QueryTest, ARayFindsTheFirstColliderOfEachShapeAndStopsAtItsLength) {
    struct Case {
        const char* shape;
        void (*make)(GameObject* o);
        float expectedDistance;  // from 20 m above the object's origin, straight down
    };
    // From y = 20 each distance is 20 minus the height of the shape's top: the box reaches 4 / 2 =
    // 2, the sphere 3, the capsule 6 / 2 = 3 because its height includes the round caps, the
    // terrain 0.5 * 10 = 5 and the mesh 1.
    const Case cases[] = {
        {"box", [](GameObject* o) { o->AddComponent<BoxCollider>()->size = Vector3(2, 4, 2); }, 18.0f},
        {"sphere", [](GameObject* o) { o->AddComponent<SphereCollider>()->radius = 3; }, 17.0f},
        {"capsule",
         [](GameObject* o) {
             auto* c = o->AddComponent<CapsuleCollider>();
             c->radius = 1;
             c->height = 6;
         },
         17.0f},
        {"terrain",
         [](GameObject* o) {
             auto* t = o->AddComponent<TerrainCollider>();
             t->resolution = 3;
             t->size = Vector3(20, 10, 20);
             t->heights = {0, 0, 0, 0, 0.5f, 0, 0, 0, 0};  // a 5 m bump at the middle, (10, 10)
             // Terrain extends from its object's corner, so this shift brings the bump at local
             // (10, 10) under the ray at x = z = 0.
             o->transform()->SetPosition(Vector3(-10, 0, -10));
         },
         15.0f},
        {"mesh",
         [](GameObject* o) {
             auto* m = o->AddComponent<MeshCollider>();
             m->vertices = {{-5, 1, -5}, {5, 1, -5}, {5, 1, 5}, {-5, 1, 5}};
             m->triangles = {0, 2, 1, 0, 3, 2};  // facing up
         },
         19.0f},
    };
    for (const Case& c : cases) {
        GameObject* o = Object(c.shape, Vector3::zero);
        c.make(o);
        const Vector3 origin = Vector3(0, 20, 0);
        auto hit = Physics::Raycast(origin, Vector3::down, 100);
        ASSERT_TRUE(hit) << c.shape;
        EXPECT_EQ(hit->collider->gameObject(), o) << c.shape;
        EXPECT_NEAR(hit->distance, c.expectedDistance, 0.02f) << c.shape;
        // A rise of 5 m over 10 m gives a normal y of about 0.89 when the face slopes along one
        // axis and about 0.82 when it slopes along both, so 0.8 accepts either way of splitting
        // the grid cells.
        EXPECT_GT(hit->normal.y, 0.8f) << c.shape;  // the terrain's bump slopes
        // Stopping 0.1 m short must miss. The gap is wider than the 0.02 tolerance above, so a
        // distance that passes there can't excuse a hit here.
        EXPECT_FALSE(Physics::Raycast(origin, Vector3::down, c.expectedDistance - 0.1f)) << c.shape;
        // The next shape stands under the same ray and no step runs between the cases, so this one
        // has to be gone at once.
        Object::DestroyImmediate(o);
    }
}

// Hangar's own wall at z = 5 is nearer than Wall, yet it must not be reported because the ray
// starts inside Hangar. Wall's near face is at 20 - 0.5 = 19.5. No length is passed, so the
// default one has to reach that far.
TEST_F(QueryTest, ARayStartingInsideASolidColliderReportsTheNextOne) {
    Box("Hangar", Vector3::zero, Vector3(10, 10, 10));
    GameObject* wall = Box("Wall", Vector3(0, 0, 20), Vector3(10, 10, 1));
    auto hit = Physics::Raycast(Vector3::zero, Vector3::forward);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject(), wall);
    EXPECT_NEAR(hit->distance, 19.5f, 1e-3f);
}

// No step runs anywhere in this test, so each query has to take in the new box, and then its
// deactivation, by itself.
TEST_F(QueryTest, ObjectsJustMadeOrMovedAreFoundInTheSameFrame) {
    GameObject* target = Box("Target", Vector3(0, 0, 10), Vector3::one);
    EXPECT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, 20));
    target->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Vector3::zero, Vector3::forward, 20));
}

// Still colliders moved by a script, directly or through a parent, or scaled: queries find them where
// they are now, from the next frame or step, and no longer where they were.
TEST_F(QueryTest, StillCollidersMovedOrScaledAreFoundWhereTheyAreNow) {
    struct Case {
        const char* what;
        int colliders;       // on the moved object
        bool throughParent;  // the parent, without a collider, moves
        bool scaled;         // made three times wider instead of moved
    };
    const Case cases[] = {
        {"moved", 1, false, false},
        {"two on one object, moved", 2, false, false},
        {"on a child of a moved object", 1, true, false},
        {"scaled", 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* parent = Object("Parent", Vector3::zero);
        GameObject* crate = Box("Crate", Vector3(0, 0, 10), Vector3(2, 2, 2));
        // The sphere sits at the box's centre and is smaller, so the probe there touches both
        // colliders while a ray from above still meets the box first.
        if (c.colliders > 1) crate->AddComponent<SphereCollider>()->radius = 0.5f;
        crate->transform()->SetParent(parent->transform());
        world.Step(5);  // settled among the still objects
        const Vector3 was(0, 0, 10);
        // The crate spans x from -1 to 1 and, three times wider, from -3 to 3. A probe at 2.5 is
        // therefore outside it before the scaling and inside it after.
        const Vector3 now = c.scaled ? Vector3(2.5f, 0, 10) : Vector3(30, 0, 10);
        ASSERT_EQ(Physics::OverlapSphere(was, 0.1f).size(), static_cast<std::size_t>(c.colliders));
        ASSERT_TRUE(Physics::OverlapSphere(now, 0.1f).empty());
        if (c.scaled) {
            crate->transform()->SetLocalScale(Vector3(3, 1, 1));
        } else if (c.throughParent) {
            parent->transform()->SetPosition(Vector3(30, 0, 0));
        } else {
            crate->transform()->SetPosition(now);
        }
        world.Step(1);
        EXPECT_EQ(Physics::OverlapSphere(now, 0.1f).size(), c.scaled ? 1u : static_cast<std::size_t>(c.colliders));
        // A scaled crate still covers its old centre, so only the moved ones must have left it.
        if (!c.scaled) {
            EXPECT_TRUE(Physics::OverlapSphere(was, 0.1f).empty());
        }
        // Only x is scaled and nothing moves in y, so the top stays at y = 1 in every case.
        const auto hit = Physics::Raycast(now + Vector3(0, 10, 0), Vector3::down, 20);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider->gameObject(), crate);
        EXPECT_NEAR(hit->point.y, 1.0f, 1e-3f);
        // The crate goes with its parent, and the step lets both disappear before the next case
        // builds in the same place.
        Object::Destroy(parent);
        world.Step(1);
    }
}

// Within 3.7 m of the origin are Near, whose face is at 2, Ring at 3, which counts although it is
// a trigger, and both wings, whose nearest edges are about 3.54 away. The wings share one body but
// are listed separately.
TEST_F(QueryTest, OverlapSphereFindsEveryTouchingColliderOnce) {
    Box("Near", Vector3(3, 0, 0), Vector3(2, 2, 2));
    Box("Ring", Vector3(0, 4, 0), Vector3(2, 2, 2), true);
    Box("Far", Vector3(20, 0, 0), Vector3(2, 2, 2));
    GameObject* jet = Object("Jet", Vector3(-4, 0, 0));
    Body(jet);
    GameObject* wingA = Box("WingA", Vector3(-4, 0, 1), Vector3(1, 1, 1));
    GameObject* wingB = Box("WingB", Vector3(-4, 0, -1), Vector3(1, 1, 1));
    // The expected names rely on the wings keeping their world positions here. Taken as local
    // ones, they would put the wings at x = -8, out of reach.
    wingA->transform()->SetParent(jet->transform());
    wingB->transform()->SetParent(jet->transform());
    std::vector<Collider*> found = Physics::OverlapSphere(Vector3::zero, 3.7f);
    std::vector<std::string> names;
    for (Collider* c : found) names.push_back(c->name());
    // Sorting makes the check independent of the order of the results, while a collider reported
    // twice would still show up as a repeated name.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Near", "Ring", "WingA", "WingB"}));
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(100, 100, 100), 5).empty());
}

TEST_F(QueryTest, IgnoreCollisionSilencesExactlyThatPair) {
    GameObject* deck = Box("Deck", Vector3(0, 0, 0), Vector3(40, 1, 10));
    Box("Ground", Vector3(0, -10, 0), Vector3(40, 1, 10));
    GameObject* ghost = Box("Ghost", Vector3(-5, 3, 0), Vector3::one);
    GameObject* crate = Box("Crate", Vector3(5, 3, 0), Vector3::one);
    Body(ghost, true);
    Body(crate, true);
    Physics::IgnoreCollision(*ghost->GetComponent<BoxCollider>(), *deck->GetComponent<BoxCollider>());
    // Three seconds are enough for both to land and settle. Crate rests at 0.5 + 0.5 = 1 on the
    // deck, Ghost at -9.5 + 0.5 = -9 on the ground. Each then stays in contact for many steps, but
    // the logs below expect a single hit.
    world.Step(150);
    EXPECT_NEAR(At(crate).y, 1.0f, 0.05f);   // rests on the deck
    EXPECT_NEAR(At(ghost).y, -9.0f, 0.05f);  // fell through it, onto the ground
    EXPECT_EQ(Log(crate).lines, (std::vector<std::string>{"Hit Deck"}));
    EXPECT_EQ(Log(ghost).lines, (std::vector<std::string>{"Hit Ground"}));
    EXPECT_EQ(Log(deck).lines, (std::vector<std::string>{"Hit Crate"}));
}

TEST_F(QueryTest, IgnoringAPairThatTouchesLetsItGoAndUndoingItBringsItBack) {
    GameObject* deck = Box("Deck", Vector3(0, 0, 0), Vector3(40, 1, 10));
    GameObject* crate = Box("Crate", Vector3(0, 1, 0), Vector3::one);
    Body(crate, true);
    world.Step(20);
    ASSERT_NEAR(At(crate).y, 1.0f, 0.05f);
    auto& a = *crate->GetComponent<BoxCollider>();
    auto& b = *deck->GetComponent<BoxCollider>();
    Physics::IgnoreCollision(a, b);
    // Half a second of free fall is about 1.2 m, which leaves the crate overlapping the deck.
    world.Step(25);
    EXPECT_LT(At(crate).y, 0.5f);
    Physics::IgnoreCollision(a, b, false);
    // The crate is lifted clear before the next step, so the restored pair meets through a new
    // landing and not from an overlap. The speed gained while falling is dropped as well.
    crate->transform()->SetPosition(Vector3(0, 3, 0));
    crate->GetComponent<Rigidbody>()->SetVelocity(Vector3::zero);
    world.Step(60);
    EXPECT_NEAR(At(crate).y, 1.0f, 0.05f);
    // Ignoring the pair ended the first contact, so the second landing counts as a new hit.
    EXPECT_EQ(Log(crate).lines, (std::vector<std::string>{"Hit Deck", "Hit Deck"}));
}

}  // namespace
}  // namespace physics_test
