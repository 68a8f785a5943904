// Bad sizes, empty meshes and NaN velocities or forces: one log line naming the object, that object
// out of the simulation, and the rest of the world going on as before.
#include <limits>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Needed because comparisons with NaN are false, so an ordinary range check would not name the
// problem.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Adds a check that each case runs after its bad object, to show that the simulation as a whole
// still works.
class BadInputTest : public PhysicsTest {
protected:
    // A crate falling onto a deck next to the bad object: the world must still work.
    void ExpectTheWorldWorks() {
        // Placed 100 m along x, well away from the bad objects near the origin.
        GameObject* deck = Box("Deck", Vector3(100, 0, 0), Vector3(10, 1, 10));
        GameObject* crate = Box("Crate", Vector3(100, 3, 0), Vector3::one);
        Body(crate, true);
        world.Step(100);
        // The deck's top is at 0.5 and the crate's half height is 0.5, so it rests with its centre
        // at 1.0.
        EXPECT_NEAR(At(crate).y, 1.0f, 0.05f);
        // A single hit also shows that the crate settled without leaving the deck and landing
        // again.
        EXPECT_EQ(Log(crate).lines, (std::vector<std::string>{"Hit Deck"}));
        // The helper runs once per case, so it has to clear away its own objects.
        Object::Destroy(deck);
        Object::Destroy(crate);
        world.Step(1);
    }
};

TEST_F(BadInputTest, CollidersThatCannotBeShapesStayOut) {
    struct Case {
        const char* name;
        void (*make)(GameObject* o);
    };
    const Case cases[] = {
        {"ZeroBox", [](GameObject* o) { o->AddComponent<BoxCollider>()->size = Vector3(1, 0, 1); }},
        {"NegativeBox", [](GameObject* o) { o->AddComponent<BoxCollider>()->size = Vector3(1, -2, 1); }},
        {"NaNBox", [](GameObject* o) { o->AddComponent<BoxCollider>()->size = Vector3(kNaN, 1, 1); }},
        {"FlatScaledBox",
         [](GameObject* o) {
             // The box's own size is left alone; the zero scale is what flattens it.
             o->transform()->SetLocalScale(Vector3(1, 0, 1));
             o->AddComponent<BoxCollider>();
         }},
        {"ZeroSphere", [](GameObject* o) { o->AddComponent<SphereCollider>()->radius = 0; }},
        {"NaNSphere", [](GameObject* o) { o->AddComponent<SphereCollider>()->radius = kNaN; }},
        {"NegativeCapsule", [](GameObject* o) { o->AddComponent<CapsuleCollider>()->radius = -1; }},
        {"NaNCapsule", [](GameObject* o) { o->AddComponent<CapsuleCollider>()->height = kNaN; }},
        {"EmptyMesh", [](GameObject* o) { o->AddComponent<MeshCollider>(); }},
        {"BrokenMesh",
         [](GameObject* o) {
             auto* m = o->AddComponent<MeshCollider>();
             m->vertices = {{0, 0, 0}, {1, 0, 0}};
             // Index 2 points past the two vertices, whose indices are 0 and 1.
             m->triangles = {0, 1, 2};
         }},
        {"ShortTerrain",
         [](GameObject* o) {
             auto* t = o->AddComponent<TerrainCollider>();
             t->resolution = 4;
             // A resolution of 4 needs 4 x 4 = 16 heights, and only 3 are given.
             t->heights = {0, 0, 0};
         }},
        {"NaNTerrain",
         [](GameObject* o) {
             auto* t = o->AddComponent<TerrainCollider>();
             t->heights = {0, kNaN, 0, 0};
         }},
    };
    for (const Case& c : cases) {
        // Each case counts its own lines, so those of the one before must go.
        world.log().Clear();
        GameObject* o = Object(c.name, Vector3::zero);
        c.make(o);
        Body(o, true);
        world.Step(5);
        // Five steps but one line: the complaint must not repeat every step. The quotes make the
        // match cover the whole name.
        EXPECT_EQ(world.log().Count(std::string("'") + c.name + "'"), 1) << c.name;
        EXPECT_FALSE(o->GetComponent<Collider>()->isSimulated()) << c.name;
        // The ray runs from y 10 to y -10 through the object's place, so a collider left in the
        // world would be found.
        EXPECT_FALSE(Physics::Raycast(Vector3(0, 10, 0), Vector3::down, 20)) << c.name;
        EXPECT_TRUE(Finite(At(o))) << c.name;
        ExpectTheWorldWorks();
        Object::Destroy(o);
        world.Step(1);
    }
}

TEST_F(BadInputTest, ANaNVelocityOrForceTakesTheBodyOut) {
    struct Case {
        const char* name;
        void (*poison)(Rigidbody& body);
    };
    const Case cases[] = {
        {"NaNVelocity", [](Rigidbody& b) { b.SetVelocity(Vector3(0, kNaN, 0)); }},
        {"NaNSpin", [](Rigidbody& b) { b.SetAngularVelocity(Vector3(kNaN, 0, 0)); }},
        {"NaNForce", [](Rigidbody& b) { b.AddForce(Vector3(kNaN, 0, 0)); }},
        {"NaNImpulse", [](Rigidbody& b) { b.AddForce(Vector3(0, 0, kNaN), ForceMode::Impulse); }},
        {"NaNTorque", [](Rigidbody& b) { b.AddTorque(Vector3(0, kNaN, 0)); }},
        {"NaNBlast", [](Rigidbody& b) { b.AddExplosionForce(kNaN, Vector3::zero, 10); }},
    };
    for (const Case& c : cases) {
        world.log().Clear();
        GameObject* o = Box(c.name, Vector3(0, 5, 0), Vector3::one);
        auto* body = Body(o, true);
        // The body first runs normally, so its later removal can only be due to the poisoned call.
        world.Step(2);
        ASSERT_TRUE(body->isSimulated()) << c.name;
        c.poison(*body);
        world.Step(5);
        EXPECT_EQ(world.log().Count(std::string("'") + c.name + "'"), 1) << c.name;
        EXPECT_FALSE(body->isSimulated()) << c.name;
        EXPECT_TRUE(Finite(At(o))) << c.name;
        // The NaN must not remain readable on the body after it is taken out.
        EXPECT_TRUE(Finite(body->velocity())) << c.name;
        ExpectTheWorldWorks();
        Object::Destroy(o);
        world.Step(1);
    }
}

TEST_F(BadInputTest, AMassThatIsNotPositiveKeepsTheBodyOut) {
    GameObject* o = Box("Weightless", Vector3::zero, Vector3::one);
    // Set before the first step, so the body is never accepted, unlike those above that are
    // removed in mid-simulation.
    Body(o)->mass = 0;
    world.Step(2);
    EXPECT_EQ(world.log().Count("'Weightless'"), 1);
    EXPECT_FALSE(o->GetComponent<Rigidbody>()->isSimulated());
    ExpectTheWorldWorks();
}

}  // namespace
}  // namespace physics_test
