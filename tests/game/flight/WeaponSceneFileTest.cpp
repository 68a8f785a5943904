// An armed aircraft and its rocket read from scene and prefab files, then fired.
#include <gtest/gtest.h>

#include "engine/assets/SceneManager.h"
#include "engine/core/Core.h"
#include "engine/render/ParticleSystem.h"
#include "game/flight/Damage.h"
#include "game/flight/DeadTime.h"
#include "game/flight/Explosion.h"
#include "game/flight/ExplosionObject.h"
#include "game/flight/MoverBullet.h"
#include "game/flight/MoverMissile.h"
#include "game/flight/WeaponController.h"
#include "game/flight/WeaponLauncher.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWorld.h"

namespace weapon_scene_file_test {
namespace {

using namespace engine;
using testing_support::TempDir;
using testing_support::TestWorld;

TEST(WeaponSceneFile, AnAircraftsWeaponsAndTheirRoundsAreReadByNameAndFire) {
    TempDir content;
    content.Write("build.json", R"({"scenes": ["Range"]})");
    content.Write("prefabs/weapons/rocket.json", R"({"name": "Rocket", "tag": "Bullet",
      "components": [
        {"type": "Rigidbody", "useGravity": false},
        {"type": "SphereCollider", "radius": 0.3},
        {"type": "MoverMissile", "Damping": 4, "Speed": 60, "SpeedMax": 120, "SpeedMult": 2, "Noise": [1, 2, 3],
         "TargetLockDirection": 0.7, "DistanceLock": 90, "DurationLock": 10, "Seeker": true, "LifeTime": 4},
        {"type": "Damage", "Effect": "prefab:weapons/blast", "LifeTimeEffect": 2, "Damage": 55,
         "TargetTag": ["Enemy", "Bunker"], "Explosive": true, "ExplosionRadius": 12, "ExplosionForce": 800,
         "HitedActive": true, "TimeActive": 0, "RandomTimeActive": false, "DestroyAfterObject": "@Rocket/Smoke",
         "DestryAfterDuration": 6}],
      "children": [{"name": "Smoke", "components": [{"type": "ParticleSystem", "emissionRate": 40}]}]})");
    content.Write("prefabs/weapons/blast.json", R"({"name": "Blast", "components": [
        {"type": "Explosion", "Force": 300, "Radius": 15, "Sounds": []},
        {"type": "ExplosionObject", "Force": [5, 6, 7], "Num": 0, "Scale": 3, "Sounds": [],
         "LifeTimeObject": 1.5, "RandomScale": true},
        {"type": "DeadTime", "LifeTime": 2.5}]})");
    content.Write("scenes/Range.json", R"({"objects": [
      {"name": "Jet", "tag": "Player", "components": [
        {"type": "WeaponController", "TargetTag": ["Enemy"], "CurrentWeapon": 0, "ShowCrosshair": true}],
       "children": [
        {"name": "Pod", "components": [
          {"type": "WeaponLauncher", "Missile": "prefab:weapons/rocket",
           "MissileOuter": ["@Jet/Pod/Left", "@Jet/Pod/Right"], "FireRate": 0.5, "Spread": 0, "ForceShoot": 100,
           "NumBullet": 2, "Ammo": 4, "AmmoMax": 4, "InfinityAmmo": false, "ReloadTime": 3, "ShowHUD": false,
           "MaxAimRange": 5000, "DistanceLock": 300, "TimeToLock": 1.5, "AimDirection": 0.9, "Seeker": true,
           "ShellLifeTime": 1, "ShellOutForce": 50, "MuzzleLifeTime": 0.25, "SoundGun": [],
           "RigidbodyProjectile": false, "TorqueSpeedAxis": [0, 0, 90]}],
         "children": [
           {"name": "Left", "transform": {"position": [-2, 0, 0]}},
           {"name": "Right", "transform": {"position": [2, 0, 0]}}]},
        {"name": "Spare", "active": false, "components": [{"type": "WeaponLauncher"}]}]}
    ]})");
    TestWorld::Options options;
    options.content = content.path();
    TestWorld world(options);
    ASSERT_TRUE(world.LoadScene("Range")) << world.scenes().lastError();

    auto* controller = GameObject::Find("Jet")->GetComponent<game::WeaponController>();
    ASSERT_EQ(controller->WeaponLists.size(), 1u) << "the switched-off spare is not one of its weapons";
    game::WeaponLauncher* pod = controller->WeaponLists[0].get();
    EXPECT_EQ(pod->NumBullet, 2);
    EXPECT_FLOAT_EQ(pod->TimeToLock, 1.5f);
    EXPECT_FALSE(pod->ShowHUD);
    EXPECT_EQ(pod->TorqueSpeedAxis, Vector3(0, 0, 90));
    ASSERT_EQ(pod->MissileOuter.size(), 2u);
    EXPECT_EQ(pod->MissileOuter[1]->gameObject()->name(), "Right");

    world.StepSeconds(0.6);
    EXPECT_TRUE(pod->ShowCrosshair) << "copied from the controller";
    EXPECT_TRUE(pod->OnActive);
    controller->LaunchWeapon();
    EXPECT_EQ(pod->Ammo, 3);
    const auto rockets = GameObject::FindGameObjectsWithTag("Bullet");
    ASSERT_EQ(rockets.size(), 2u) << "NumBullet rounds from the same muzzle point";
    for (GameObject* rocket : rockets) {
        EXPECT_NEAR(rocket->transform()->position().x, -2.0f, 1e-4f);
        auto* mover = rocket->GetComponent<game::MoverMissile>();
        EXPECT_FLOAT_EQ(mover->SpeedMax, 120.0f);
        EXPECT_EQ(mover->Noise, Vector3(1, 2, 3));
        EXPECT_TRUE(mover->Seeker);
        auto* damage = rocket->GetComponent<game::Damage>();
        EXPECT_EQ(damage->DamageBase::Damage, 55);
        EXPECT_TRUE(damage->Explosive);
        EXPECT_EQ(damage->Owner->name(), "Jet");
        EXPECT_EQ(damage->TargetTag, std::vector<std::string>{"Enemy"}) << "the launcher's tags replace the file's";
        ASSERT_TRUE(damage->DestroyAfterObject);
        EXPECT_EQ(damage->DestroyAfterObject->transform()->parent(), rocket->transform()) << "its own trail";
        ASSERT_TRUE(damage->Effect);
        auto* blast = damage->Effect->GetComponent<game::ExplosionObject>();
        ASSERT_NE(blast, nullptr);
        EXPECT_EQ(blast->Force, Vector3(5, 6, 7));
        EXPECT_EQ(damage->Effect->GetComponent<game::DeadTime>()->LifeTime, 2.5f);
    }

    // Four seconds of life, half a second early: they go off, leave their trails and blasts.
    world.StepSeconds(3.6);
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Bullet").empty());
    int trails = 0;
    for (ParticleSystem* smoke : Object::FindObjectsOfType<ParticleSystem>()) {
        ++trails;
        EXPECT_EQ(smoke->emissionRate, 0.0f);
        EXPECT_EQ(smoke->transform()->parent(), nullptr);
    }
    EXPECT_EQ(trails, 2);
    EXPECT_EQ(Object::FindObjectsOfType<game::Explosion>().size(), 2u);
}

}  // namespace
}  // namespace weapon_scene_file_test
