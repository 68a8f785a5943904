// Weapons at work in a steady frame allocate nothing: the lock-on search, the markers and their
// label, the aiming ray, homing and seeking, flying rounds. The ray is cast over open sky: a ray
// that hits something costs the engine's query its list of hits.
// This is the one file of the folder's test program that counts allocations.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Overlay.h"
#include "game/flight/Damage.h"
#include "game/flight/MoverBullet.h"
#include "game/flight/MoverMissile.h"
#include "game/flight/WeaponController.h"
#include "game/flight/WeaponLauncher.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/TestWorld.h"

namespace weapon_allocation_test {
namespace {

using namespace engine;
using testing_support::countedAllocations;
using testing_support::countingAllocations;

TEST(WeaponAllocation, ASteadyFrameOfAimingLockingAndFlyingAllocatesNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "allocations are counted in the build without sanitizers";
#endif
    testing_support::TestWorld world;
    std::vector<std::unique_ptr<GameObject>> shot;  // the launcher's template: the aim needs one
    shot.push_back(GameObject::CreateStaged("Shot"));
    shot[0]->SetTag("Bullet");
    World::MarkTemplates(shot);
    GameObject* eye = GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>();

    GameObject* jet = GameObject::Create("Jet");
    GameObject* gun = GameObject::Create("Gun", jet->transform());
    auto* launcher = gun->AddComponent<game::WeaponLauncher>();
    launcher->Missile = shot[0].get();
    launcher->Seeker = true;
    launcher->TimeToLock = 0.1f;
    launcher->CrosshairTexture = std::make_shared<Texture>(32, 32);
    launcher->TargetLockOnTexture = std::make_shared<Texture>(16, 16);
    launcher->TargetLockedTexture = std::make_shared<Texture>(24, 24);
    auto* controller = jet->AddComponent<game::WeaponController>();
    controller->ShowCrosshair = true;
    for (int i = 0; i < 4; ++i) {
        GameObject* bandit = GameObject::Create("Bandit");
        bandit->SetTag("Enemy");
        bandit->transform()->SetPosition(Vector3(3.0f + static_cast<float>(i) * 5.0f, 0, 60.0f + 10.0f * static_cast<float>(i)));
        bandit->AddComponent<BoxCollider>()->size = Vector3(2, 2, 2);
    }

    GameObject* missile = GameObject::Create("Missile");
    missile->SetTag("Bullet");
    missile->transform()->SetPosition(Vector3(0, 50, 0));
    missile->AddComponent<Rigidbody>()->useGravity = false;
    auto* mover = missile->AddComponent<game::MoverMissile>();
    mover->Seeker = true;
    mover->LifeTime = 100;
    mover->DistanceLock = 1000;
    mover->Noise = Vector3::zero;
    missile->AddComponent<game::Damage>();

    GameObject* round = GameObject::Create("Round");
    round->SetTag("Bullet");
    round->transform()->SetPosition(Vector3(0, -50, 0));
    round->transform()->SetForward(Vector3(0, 0, -1));
    round->AddComponent<Rigidbody>()->useGravity = false;
    round->AddComponent<SphereCollider>()->radius = 0.2f;
    round->AddComponent<game::MoverBullet>()->Lifetime = 100;
    round->AddComponent<game::Damage>();

    world.Step(60);  // warm up: locked, sought, buffers grown, glyphs baked
    ASSERT_TRUE(launcher->target);
    ASSERT_FALSE(launcher->AimObject);
    ASSERT_TRUE(mover->Target);
    countedAllocations = 0;
    countingAllocations = true;
    world.Step(30);
    countingAllocations = false;
    EXPECT_EQ(countedAllocations, 0);
    EXPECT_FALSE(Overlay::List().commands().empty()) << "the frame did draw the markers";
}

}  // namespace
}  // namespace weapon_allocation_test
