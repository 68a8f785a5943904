// The level's volumes do what the rules read them for: scenery tagged "Scene" hurts, the flight
// area's trigger starts the out-of-area warning, fuel pickups refill and go away.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/combat/DamageManager.h"
#include "game/combat/GameManager.h"
#include "game/mission/MissionInfo.h"
#include "tests/support/LevelFixture.h"

using namespace engine;
using testing_support::LevelFixture;

namespace {

class ModernCityWiring : public LevelFixture {
protected:
    ModernCityWiring() : LevelFixture("ModernCity") {}

    void PlaceJet(const Vector3& position, const Quaternion& rotation) {
        player->transform()->SetPositionAndRotation(position, rotation);
        player->GetComponent<Rigidbody>()->SetVelocity(Vector3::zero);
    }
};

}  // namespace

TEST_F(ModernCityWiring, FlyingIntoATowerEndsTheFlightWithTheGameOverPanel) {
    GameObject* tower = GameObject::Find("Tower");
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->tag(), "Scene");
    auto* manager = Object::FindObjectOfType<game::GameManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->GameOverPop.get(), nullptr);
    EXPECT_FALSE(manager->GameOverPop->activeSelf());
    Ref<GameObject> jet(player);
    PlaceJet(tower->transform()->position() + Vector3(0, 25, -40), Quaternion::identity);
    world.StepSeconds(1.5);
    EXPECT_TRUE(!jet || jet->GetComponent<game::DamageManager>()->HP < 100);
    EXPECT_TRUE(manager->GameOverPop->activeSelf());  // a crash costs all 100 hit points
}

TEST_F(ModernCityWiring, LeavingTheFlightAreaShowsTheWarningAndCountdown) {
    ASSERT_NE(mission->OutOfBoundIndicator.get(), nullptr);
    EXPECT_FALSE(mission->OutOfBoundIndicator->activeSelf());
    PlaceJet(Vector3(0, 400, 2300), Quaternion::identity);  // heading north, out through the far side
    world.StepSeconds(2.0);
    EXPECT_TRUE(mission->OutOfBoundIndicator->activeSelf());
    ASSERT_NE(mission->OutOfBoundTimer.get(), nullptr);
    EXPECT_TRUE(mission->OutOfBoundTimer->gameObject()->activeSelf());

    PlaceJet(Vector3(0, 400, 0), Quaternion::identity);  // back inside
    world.StepSeconds(0.5);
    EXPECT_FALSE(mission->OutOfBoundIndicator->activeSelf());
}

TEST_F(ModernCityWiring, AFuelRingIsTakenOnTheWayThrough) {
    GameObject* ring = GameObject::Find("Fuel1");
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->tag(), "Fuel");
    world.StepSeconds(10.0);
    EXPECT_LT(mission->planeFuel, 100.0f);
    PlaceJet(ring->transform()->position() + Vector3(0, 0, -30), Quaternion::identity);
    world.StepSeconds(1.0);
    EXPECT_FALSE(ring->activeSelf());
    EXPECT_GT(mission->planeFuel, 97.0f);  // refilled on the way through
}
