// A steady flight's combat frame allocates nothing: aircraft inside the flight area, a spawner
// whose population is full, the game manager watching for Escape.
#include "game/combat/FlightOnHit.h"
#include "game/combat/Spawner.h"
#include "tests/game/combat/CombatFixture.h"
#include "tests/support/CountingAllocator.h"

namespace combat_test {
namespace {

using testing_support::countedAllocations;
using testing_support::countingAllocations;

class CombatAllocationTest : public CombatTest {};

// The scene runs for 60 frames before counting begins, so start-up work and first-use allocations
// fall outside the 60 frames that are counted.
TEST_F(CombatAllocationTest, ASteadyFrameAllocatesNothing) {
#if defined(__SANITIZE_ADDRESS__)
    // The skip returns from the test, so in a sanitizer build nothing below it runs.
    GTEST_SKIP() << "allocation is counted without the sanitizer";
#endif
    GameObject* area = Solid(GameObject::Create("Area"), Vector3(2000, 2000, 2000), false);
    area->GetComponent<BoxCollider>()->isTrigger = true;
    area->SetTag("Bound");
    GameObject* original = nullptr;
    for (int i = 0; i < 8; ++i) {
        // The aircraft stand 20 apart and are 2 wide, so they fly side by side without touching.
        // At 30 m/s the 120 frames of 0.02 s carry them about 72 m, well within the area.
        DamageManager* dm = Target("Bandit", 100, Vector3(static_cast<float>(i) * 20, 100, 0));
        Solid(dm->gameObject(), Vector3(2, 1, 3), true)->SetTag("Enemy");
        dm->gameObject()->AddComponent<game::FlightOnHit>();
        dm->GetComponent<Rigidbody>()->SetVelocity(Vector3(0, 0, 30));
        original = dm->gameObject();
    }
    auto* spawner = GameObject::Create("Spawner")->AddComponent<game::Spawner>();
    FieldOf<Ref<Transform>>(*spawner, "Objectman") = original->transform();
    // Eight matches the number of objects tagged "Enemy" above, which leaves the spawner nothing
    // to add.
    FieldOf<float>(*spawner, "enemyCount") = 8;
    const Flight flight = Flight::Make();
    world.Step(60);

    countedAllocations = 0;
    countingAllocations = true;
    world.Step(60);
    // Counting stops before the checks, because the tag search and the assertions may allocate
    // themselves.
    countingAllocations = false;
    EXPECT_EQ(countedAllocations, 0);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy").size(), 8u) << "nothing spawned, nothing died";
    EXPECT_TRUE(flight.inGameUI->activeSelf()) << "still flying";
}

}  // namespace
}  // namespace combat_test
