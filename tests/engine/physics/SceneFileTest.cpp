// Physics components read from scene files by their type and field names.
#include "engine/assets/SceneManager.h"
#include "engine/core/Describe.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/TempDir.h"

namespace physics_test {
namespace {

using testing_support::TempDir;
using testing_support::TestWorld;

// A frame is as long as a fixed step, so Step(n) advances the physics by n steps of 0.02 s, which
// the timings below depend on.
TestWorld::Options ContentIn(const TempDir& dir) {
    TestWorld::Options options;
    options.content = dir.path();
    options.frameDelta = 0.02f;
    return options;
}

// Reads the loaded fields back first and then runs the world, so that the values are also seen to
// reach the simulation and not just the components.
TEST(SceneFile, EveryPhysicsFieldIsReadByName) {
    // Declared ahead of the world, so the folder is removed only after the world is gone.
    TempDir content;
    content.Write("build.json", R"({"scenes": ["Range"]})");
    content.Write("scenes/Range.json", R"({"objects": [
      {"name": "Ground", "components": [
        {"type": "TerrainCollider", "resolution": 2, "size": [100, 1, 100], "heights": [0, 0, 0, 0]}]},
      {"name": "Ramp", "transform": {"position": [0, 0, 0]}, "components": [
        {"type": "MeshCollider", "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "triangles": [0, 2, 1]}]},
      {"name": "Ring", "transform": {"position": [50, 20, 50]}, "components": [
        {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [8, 8, 1]}]},
      {"name": "Shell", "transform": {"position": [50, 30, 50]}, "components": [
        {"type": "SphereCollider", "radius": 0.25, "center": [0, 0, 0]},
        {"type": "Rigidbody", "mass": 2.5, "drag": 0.1, "angularDrag": 0.2, "useGravity": false,
         "isKinematic": false, "collisionDetectionMode": "ContinuousDynamic", "velocity": [0, -10, 0],
         "angularVelocity": [0, 1, 0]}]},
      {"name": "Pilot", "transform": {"position": [20, 5, 20]}, "components": [
        {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "direction": 2}]}
    ]})");
    TestWorld world(ContentIn(content));
    ASSERT_TRUE(world.LoadScene("Range")) << world.scenes().lastError();
    auto* body = GameObject::Find("Shell")->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(body->mass, 2.5f);
    EXPECT_FLOAT_EQ(body->drag, 0.1f);
    EXPECT_FLOAT_EQ(body->angularDrag, 0.2f);
    EXPECT_FALSE(body->useGravity);
    EXPECT_EQ(body->collisionDetectionMode, CollisionDetectionMode::ContinuousDynamic);
    auto* ring = GameObject::Find("Ring")->GetComponent<BoxCollider>();
    EXPECT_TRUE(ring->isTrigger);
    EXPECT_EQ(ring->center, Vector3(0, 1, 0));
    auto* capsule = GameObject::Find("Pilot")->GetComponent<CapsuleCollider>();
    EXPECT_EQ(capsule->direction, 2);
    EXPECT_FLOAT_EQ(capsule->height, 1.8f);
    EXPECT_EQ(GameObject::Find("Ramp")->GetComponent<MeshCollider>()->triangles.size(), 3u);
    world.Step(1);
    // One step of drag turns -10 into about -9.98. The tolerance of 0.001 is small enough to tell
    // that from a velocity that drag never touched.
    EXPECT_NEAR(body->velocity().y, -10.0f * std::exp(-0.1f * 0.02f), 1e-3f);  // from the file, with drag
    // One collider for each of the five objects, the trigger included.
    EXPECT_EQ(PhysicsSystem::Instance().colliderCount(), 5u);
    // Without gravity, drag alone slows it: it has come down 100 (1 - e^(-0.1 t)) metres.
    world.Step(150);
    // The step above and these 150 make 3.02 s. The fall is then 100 * (1 - e^(-0.302)), about
    // 26.1 m, which puts Shell near y = 3.9, still above the ground. On the way it passes through
    // Ring, which spans y from 17 to 25 and, being a trigger, doesn't slow it.
    const float t = 151 * 0.02f;
    EXPECT_NEAR(GameObject::Find("Shell")->transform()->position().y, 30.0f - 100.0f * (1.0f - std::exp(-0.1f * t)),
                0.1f);
    // Neither the load nor the steps may have logged anything.
    EXPECT_TRUE(world.log().Lines().empty());
}

// An unknown key has to fail the load instead of being skipped, and the error has to quote the key
// so that the author of the scene can find it.
TEST(SceneFile, AMisspelledPhysicsFieldFailsTheLoad) {
    TempDir content;
    content.Write("build.json", R"({"scenes": ["Bad"]})");
    content.Write("scenes/Bad.json", R"({"objects": [
      {"name": "Crate", "components": [{"type": "BoxCollider", "sise": [1, 1, 1]}]}]})");
    TestWorld world(ContentIn(content));
    EXPECT_FALSE(world.LoadScene("Bad"));
    EXPECT_NE(world.scenes().lastError().find("sise"), std::string::npos) << world.scenes().lastError();
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Loads the scene named in its field when something enters its trigger.
class LoadOnEnter : public Behaviour {
public:
    // The loader fills the member through this name, so it has to match the key used in the scene
    // file.
    static void Describe(TypeInfo<LoadOnEnter>& t) { t.Field("Scene", &LoadOnEnter::Scene); }
    // This runs during a physics step, while the old scene's objects are still taking part in it.
    void OnTriggerEnter(Collider&) override { SceneManager::LoadScene(Scene); }
    std::string Scene;
};

// Jet covers 50 * 0.02 = 1 m a step, so from z = -20 it is at Gate's near face, z = -5, after
// about 15 of the 30 steps. The remaining steps already run in Next.
TEST(SceneFile, ACallbackMayLoadASceneAndTheOldWorldGoesWithIt) {
    // Scene files refer to components by their registered names, so this has to come before the
    // load.
    TypeRegistry::Instance().Register<LoadOnEnter>("LoadOnEnter");
    TempDir content;
    content.Write("build.json", R"({"scenes": ["Gate", "Next"]})");
    content.Write("scenes/Gate.json", R"({"objects": [
      {"name": "Gate", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [10, 10, 10]},
                                      {"type": "LoadOnEnter", "Scene": "Next"}]},
      {"name": "Jet", "transform": {"position": [0, 0, -20]}, "components": [
        {"type": "BoxCollider"}, {"type": "Rigidbody", "useGravity": false, "velocity": [0, 0, 50]}]}
    ]})");
    content.Write("scenes/Next.json", R"({"objects": [
      {"name": "Crate", "transform": {"position": [0, 5, 0]}, "components": [
        {"type": "BoxCollider"}, {"type": "Rigidbody"}]}]})");
    TestWorld world(ContentIn(content));
    ASSERT_TRUE(world.LoadScene("Gate")) << world.scenes().lastError();
    world.Step(30);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Next");
    EXPECT_EQ(GameObject::Find("Jet"), nullptr);
    // Only Next's crate may be left. A body or collider surviving from Gate would raise these
    // counts.
    EXPECT_EQ(PhysicsSystem::Instance().bodyCount(), 1u);
    EXPECT_EQ(PhysicsSystem::Instance().colliderCount(), 1u);
    // A crate that keeps falling shows that the new scene is being simulated and not merely
    // loaded.
    const float y = GameObject::Find("Crate")->transform()->position().y;
    world.Step(10);
    EXPECT_LT(GameObject::Find("Crate")->transform()->position().y, y);
}

}  // namespace
}  // namespace physics_test
