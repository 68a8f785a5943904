#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "game/flight/WeaponBase.h"

namespace game {

// One weapon: fires its projectile template from its muzzle points at its rate, counts and reloads
// ammunition, locks on to targets, and draws its crosshair and lock-on markers.
class WeaponLauncher final : public WeaponBase {
public:
    static void Describe(engine::TypeInfo<WeaponLauncher>& t);

    bool OnActive = false;
    std::shared_ptr<engine::Texture> Icon;
    std::vector<engine::Ref<engine::Transform>> MissileOuter;
    engine::Ref<engine::GameObject> Missile;
    float FireRate = 0.1f;
    float Spread = 1.0f;
    float ForceShoot = 8000.0f;
    int NumBullet = 1;
    int Ammo = 10;
    int AmmoMax = 10;
    bool InfinityAmmo = false;
    float ReloadTime = 1.0f;
    bool ShowHUD = true;
    int MaxAimRange = 10000;
    bool ShowCrosshair = false;
    std::shared_ptr<engine::Texture> CrosshairTexture;
    std::shared_ptr<engine::Texture> TargetLockOnTexture;
    std::shared_ptr<engine::Texture> TargetLockedTexture;
    float DistanceLock = 200.0f;
    float TimeToLock = 2.0f;
    float AimDirection = 0.8f;
    bool Seeker = false;
    engine::Ref<engine::GameObject> Shell;
    float ShellLifeTime = 4.0f;
    std::vector<engine::Ref<engine::Transform>> ShellOuter;
    int ShellOutForce = 300;
    engine::Ref<engine::GameObject> Muzzle;
    float MuzzleLifeTime = 2.0f;
    std::vector<std::shared_ptr<engine::AudioClip>> SoundGun;
    std::shared_ptr<engine::AudioClip> SoundReloading;
    std::shared_ptr<engine::AudioClip> SoundReloaded;
    engine::Ref<engine::GameObject> target;  // the locked target
    engine::Ref<engine::AudioSource> audioSource;
    bool Reloading = false;
    float ReloadingProcess = 0.0f;
    engine::Vector3 AimPoint = engine::Vector3::zero;
    engine::Ref<engine::GameObject> AimObject;
    engine::Ref<engine::Camera> CurrentCamera;

    // Callbacks
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnGUI() override;

    // Operations
    void Shoot();
    void ShootCopy();  // the shot another peer's aircraft announced: shown here, harmless
    void Unlock();

private:
    // Direction cosine and distance from the launcher to a point.
    float CosineTo(const engine::Vector3& point) const;
    bool InLockCone(const engine::GameObject& object) const;
    void Fire(bool copy);
    void Announce();
    void UpdateLock();
    void UpdateAmmunition();
    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip);
    engine::Transform* OuterAt(const std::vector<engine::Ref<engine::Transform>>& points, int index);
    void DrawMarker(const engine::GameObject& object, const engine::Texture* texture, bool withLabel);

    float timetolockcount = 0.0f;
    float nextFireTime = 0.0f;
    engine::Vector3 torqueTemp = engine::Vector3::zero;
    float reloadTimeTemp = 0.0f;
    engine::Vector3 crosshairPos = engine::Vector3::zero;
    int currentOuter = 0;

    std::vector<engine::GameObject*> tagged_;  // reused by the lock-on search and the markers
    std::string label_;                        // reused by the locked marker's label
};

}  // namespace game
