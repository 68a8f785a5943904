/*
 * Runs one weapon from the trigger to its markers on screen. Shoot checks ammunition and rate,
 * Fire spawns the flash, projectiles and shell, and Announce sends the shot to the other peers,
 * where ShootCopy runs the same Fire with the damage taken out. FixedUpdate casts the aiming ray
 * into AimPoint and AimObject; Update builds a lock from AimObject and the tagged objects, drops a
 * lost one and runs the reload; OnGUI draws the results. Apart from following the main camera,
 * these three callbacks idle while OnActive is false, but Shoot doesn't look at that flag.
 */
#include "game/flight/WeaponLauncher.h"

#include <charconv>
#include <cmath>

#include "engine/audio/ClipLoader.h"
#include "engine/math/Mathf.h"
#include "engine/net/NetworkSession.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/render/TextureLoader.h"
#include "engine/ui/GUI.h"
#include "game/flight/Damage.h"
#include "game/flight/DamageBase.h"
#include "game/flight/WeaponBaseDescribe.h"
#include "game/flight/WeaponController.h"
#include "game/mission/PrefKeys.h"

namespace game {

using engine::GameObject;
using engine::Vector3;

void WeaponLauncher::Describe(engine::TypeInfo<WeaponLauncher>& t) {
    DescribeBase(t);
    t.Field("OnActive", &WeaponLauncher::OnActive)
        .Field("Icon", &WeaponLauncher::Icon)
        .Field("MissileOuter", &WeaponLauncher::MissileOuter)
        .Field("Missile", &WeaponLauncher::Missile)
        .Field("FireRate", &WeaponLauncher::FireRate)
        .Field("Spread", &WeaponLauncher::Spread)
        .Field("ForceShoot", &WeaponLauncher::ForceShoot)
        .Field("NumBullet", &WeaponLauncher::NumBullet)
        .Field("Ammo", &WeaponLauncher::Ammo)
        .Field("AmmoMax", &WeaponLauncher::AmmoMax)
        .Field("InfinityAmmo", &WeaponLauncher::InfinityAmmo)
        .Field("ReloadTime", &WeaponLauncher::ReloadTime)
        .Field("ShowHUD", &WeaponLauncher::ShowHUD)
        .Field("MaxAimRange", &WeaponLauncher::MaxAimRange)
        .Field("ShowCrosshair", &WeaponLauncher::ShowCrosshair)
        .Field("CrosshairTexture", &WeaponLauncher::CrosshairTexture)
        .Field("TargetLockOnTexture", &WeaponLauncher::TargetLockOnTexture)
        .Field("TargetLockedTexture", &WeaponLauncher::TargetLockedTexture)
        .Field("DistanceLock", &WeaponLauncher::DistanceLock)
        .Field("TimeToLock", &WeaponLauncher::TimeToLock)
        .Field("AimDirection", &WeaponLauncher::AimDirection)
        .Field("Seeker", &WeaponLauncher::Seeker)
        .Field("Shell", &WeaponLauncher::Shell)
        .Field("ShellLifeTime", &WeaponLauncher::ShellLifeTime)
        .Field("ShellOuter", &WeaponLauncher::ShellOuter)
        .Field("ShellOutForce", &WeaponLauncher::ShellOutForce)
        .Field("Muzzle", &WeaponLauncher::Muzzle)
        .Field("MuzzleLifeTime", &WeaponLauncher::MuzzleLifeTime)
        .Field("SoundGun", &WeaponLauncher::SoundGun)
        .Field("SoundReloading", &WeaponLauncher::SoundReloading)
        .Field("SoundReloaded", &WeaponLauncher::SoundReloaded)
        .Field("target", &WeaponLauncher::target)
        .Field("audioSource", &WeaponLauncher::audioSource)
        .Field("Reloading", &WeaponLauncher::Reloading)
        .Field("ReloadingProcess", &WeaponLauncher::ReloadingProcess)
        .Field("AimPoint", &WeaponLauncher::AimPoint)
        .Field("AimObject", &WeaponLauncher::AimObject)
        .Field("CurrentCamera", &WeaponLauncher::CurrentCamera);
    t.Method("Shoot", &WeaponLauncher::Shoot)
        .Method("ShootCopy", &WeaponLauncher::ShootCopy)
        .Method("Unlock", &WeaponLauncher::Unlock);
}

void WeaponLauncher::Start() {
    // An Owner set beforehand is kept. Otherwise the top of the hierarchy is taken, so a launcher
    // mounted on a child object credits its shots to the whole aircraft.
    if (!Owner) Owner = transform()->root()->gameObject();
    audioSource = GetComponent<engine::AudioSource>();
    if (!audioSource) {
        auto* source = gameObject()->AddComponent<engine::AudioSource>();
        source->SetPlayOnAwake(false);
        audioSource = source;
    }
}

// Both vectors have length 1, so the dot product is the cosine of the angle off the nose: 1
// straight ahead, 0 abeam, -1 behind. The default AimDirection of 0.8 gives a cone of about 37
// degrees to each side.
float WeaponLauncher::CosineTo(const Vector3& point) const {
    const Vector3 toPoint = point - transform()->position();
    return Vector3::Dot(transform()->forward(), toPoint.normalized());
}

bool WeaponLauncher::InLockCone(const GameObject& object) const {
    const Vector3 at = object.transform()->position();
    return CosineTo(at) >= AimDirection && Vector3::Distance(at, transform()->position()) < DistanceLock;
}

// The index wraps around the list, so one counter can serve lists of different lengths: index 5
// among 3 points picks point 2. It must not be negative, as the cast would turn it into a huge
// number. An empty list or a lost point falls back to the launcher's own transform, so callers
// needn't check for null.
engine::Transform* WeaponLauncher::OuterAt(const std::vector<engine::Ref<engine::Transform>>& points, int index) {
    if (points.empty()) return transform();
    engine::Transform* point = points[static_cast<std::size_t>(index) % points.size()].get();
    if (!point) {
        engine::Debug::LogWarning("WeaponLauncher on '", name(), "': point ", index,
                                  " is missing; using the launcher itself");
        return transform();
    }
    return point;
}

void WeaponLauncher::PlaySound(const std::shared_ptr<engine::AudioClip>& clip) {
    // Any value other than 0 under this preference silences the weapon.
    if (!clip || !audioSource || engine::PlayerPrefs::GetInt(PrefKeys::Sound) != 0) return;
    audioSource->PlayOneShot(clip);
}

void WeaponLauncher::Shoot() {
    // One round is put in before the shot and taken out below, so Ammo reads 0 between shots
    // without ever blocking the next one.
    if (InfinityAmmo) {
        Ammo = 1;
    } else if (Ammo < 1) {
        return;
    }
    const float now = engine::Time::time();
    // A shot at 10.0 with a rate of 0.1 leaves nextFireTime at 10.1, so the next one needs a time
    // past 10.2. A call that comes too early is dropped, not queued, and costs no ammunition.
    if (!(now > nextFireTime + FireRate)) return;

    nextFireTime = now;
    Ammo -= 1;
    Fire(false);
    Announce();
    // With the check above, shots are more than twice the rate apart.
    nextFireTime += FireRate;
}

// Skips the ammunition and rate checks, which the announcing peer has already made; repeating them
// here could swallow shots that really happened.
void WeaponLauncher::ShootCopy() { Fire(true); }

void WeaponLauncher::Announce() {
    // In a networked flight the owner's shot is shown on the other peers, where it does no harm.
    GameObject* owner = Owner;
    // Without a network session there is nobody to tell, and the local shot stands alone.
    if (!owner || !engine::NetworkSession::HasInstance()) return;
    auto* network = owner->GetComponent<engine::NetworkView>();
    auto* controller = owner->GetComponent<WeaponController>();
    if (!network || !network->isMine() || !controller) return;
    // The launcher's position in WeaponLists is its identity on the network: the receiver uses the
    // number to index its own list. Both lists must therefore hold the same launchers in the same
    // order. A launcher that isn't in the list sends nothing.
    for (std::size_t i = 0; i < controller->WeaponLists.size(); ++i) {
        if (controller->WeaponLists[i].get() == this) {
            network->RPC("RPC_Shoot", engine::RpcTarget::Others, static_cast<int>(i));
            return;
        }
    }
}

void WeaponLauncher::Fire(bool copy) {
    // Each shot sets the spin back to full speed; Update then lets it run down.
    torqueTemp = TorqueSpeedAxis;

    // The position and rotation are taken before the counter moves on, so all the projectiles of
    // this shot leave from one point. With two points, successive shots alternate 0, 1, 0.
    engine::Transform* origin = OuterAt(MissileOuter, currentOuter);
    const Vector3 shotPosition = origin->position();
    const engine::Quaternion shotRotation = origin->rotation();
    if (!MissileOuter.empty()) currentOuter = (currentOuter + 1) % static_cast<int>(MissileOuter.size());

    if (Muzzle) {
        GameObject* flash = Instantiate(Muzzle.get(), shotPosition, shotRotation);
        flash->transform()->SetParent(transform());
        Destroy(flash, MuzzleLifeTime);
        if (!MissileOuter.empty()) flash->transform()->SetParent(OuterAt(MissileOuter, currentOuter));
    }

    if (Missile) {
        engine::Rigidbody* ownerBody = Owner ? Owner->GetComponent<engine::Rigidbody>() : nullptr;
        for (int i = 0; i < NumBullet; ++i) {
            const Vector3 spread(engine::Random::Range(-Spread, Spread), engine::Random::Range(-Spread, Spread),
                                 engine::Random::Range(-Spread, Spread));
            // With a Spread of 1 each axis shifts by at most 0.01 against a forward vector of
            // length 1, well under a degree. Every projectile draws its own spread, so a NumBullet
            // above 1 gives a scattered burst.
            const Vector3 direction = transform()->forward() + spread / 100.0f;
            GameObject* projectile = Instantiate(Missile.get(), shotPosition, shotRotation);
            // The damage and mover components are both optional on the template; whichever is
            // present learns who fired and which tags are hunted.
            if (auto* damage = projectile->GetComponent<DamageBase>()) {
                damage->Owner = Owner;
                damage->TargetTag = TargetTag;
                // A shot shown for another peer's aircraft: its hits are that peer's to count.
                if (copy) damage->Damage = 0;
            }
            // A copy's explosion must not push bodies around on this peer either.
            if (auto* blast = copy ? projectile->GetComponent<Damage>() : nullptr) blast->ExplosionForce = 0.0f;
            if (auto* mover = projectile->GetComponent<WeaponBase>()) {
                mover->Owner = Owner;
                mover->Target = copy ? nullptr : target.get();
                mover->TargetTag = TargetTag;
            }
            projectile->transform()->SetForward(direction);
            if (RigidbodyProjectile) {
                if (auto* body = projectile->GetComponent<engine::Rigidbody>()) {
                    // The projectile starts with the aircraft's own velocity and the launch force
                    // comes on top, so a fast aircraft doesn't overtake its own shots.
                    if (ownerBody) body->SetVelocity(ownerBody->velocity());
                    body->AddForce(direction * ForceShoot);
                }
            }
        }
    }

    if (Shell) {
        engine::Transform* point = OuterAt(ShellOuter, currentOuter);
        GameObject* shell = Instantiate(Shell.get(), point->position(), engine::Random::rotationUniform());
        Destroy(shell, ShellLifeTime);
        if (auto* body = shell->GetComponent<engine::Rigidbody>()) {
            body->AddForce(point->forward() * static_cast<float>(ShellOutForce));
        }
    }

    if (!SoundGun.empty())
        PlaySound(SoundGun[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(SoundGun.size())))]);
}

// Restarts the lock clock as well as clearing the target, so the next lock has to wait the full
// TimeToLock again.
void WeaponLauncher::Unlock() {
    timetolockcount = engine::Time::time();
    target = nullptr;
}

void WeaponLauncher::FixedUpdate() {
    if (!OnActive) return;
    const Vector3 position = transform()->position();
    const Vector3 forward = transform()->forward();
    engine::RaycastHit hit;
    // With nothing in the ray's way the aim rests on its far end, which keeps the crosshair on a
    // sensible point. When a hit is ignored further down, AimPoint and AimObject keep their last
    // values.
    if (!engine::Physics::Raycast(position, forward, hit, static_cast<float>(MaxAimRange))) {
        AimObject = nullptr;
        AimPoint = position + forward * static_cast<float>(MaxAimRange);
        return;
    }
    // Our own projectiles in flight don't move the aim.
    if (Missile && hit.collider && hit.collider->tag() != Missile->tag()) {
        AimPoint = hit.point;
        AimObject = hit.collider->gameObject();
    }
}

void WeaponLauncher::Update() {
    engine::Camera* main = engine::Camera::main();
    // While there is no main camera, the last one found stays in use.
    if (main && CurrentCamera.get() != main) CurrentCamera = main;

    if (!OnActive) return;
    const float dt = engine::Time::deltaTime();
    if (TorqueObject) {
        TorqueObject->transform()->Rotate(torqueTemp * dt);
        // The spin fades by the fraction dt of what is left: 2 percent in a frame of 0.02 s, or
        // about half in 0.7 s. The clamp stops a frame longer than a second from reversing it.
        torqueTemp = Vector3::Lerp(torqueTemp, Vector3::zero, engine::Mathf::Clamp01(dt));
    }
    if (Seeker) UpdateLock();
    // Checked after UpdateLock, so a target that has left the range or the cone is gone before
    // OnGUI can draw it. This holds for launchers without a seeker too, if their target was set
    // from elsewhere.
    if (target && (Vector3::Distance(target->transform()->position(), transform()->position()) > DistanceLock ||
                   CosineTo(target->transform()->position()) <= AimDirection)) {
        Unlock();
    }
    UpdateAmmunition();
}

void WeaponLauncher::UpdateLock() {
    const float now = engine::Time::time();
    // If the clock last restarted at 10 and TimeToLock is 2, a lock is possible once the time is
    // past 12.
    const bool waited = timetolockcount + TimeToLock < now;
    const Vector3 position = transform()->position();
    bool sighted = false;  // anything hunted in the cone or under the aiming ray, in range
    // Each tag may replace the target, so when several have a candidate the last tag in the list
    // wins.
    for (const std::string& tag : TargetTag) {
        GameObject::FindGameObjectsWithTag(tag, tagged_);
        if (tagged_.empty()) continue;
        // An object under the aiming ray speaks for its whole tag: it is preferred to nearer ones,
        // and the cone isn't searched for that tag even if it is out of range.
        if (AimObject && AimObject->CompareTag(tag)) {
            if (Vector3::Distance(AimObject->transform()->position(), position) < DistanceLock) {
                sighted = true;
                if (waited) target = AimObject;
            }
            continue;
        }
        GameObject* nearest = nullptr;
        float nearestDistance = 0.0f;
        for (GameObject* object : tagged_) {
            if (!InLockCone(*object)) continue;
            sighted = true;
            // The sighting has to be recorded before this test. Otherwise the clock would restart
            // every frame during the wait and no lock would ever come about.
            if (!waited) continue;
            const float distance = Vector3::Distance(object->transform()->position(), position);
            // The choice is made anew each frame, so an existing lock moves to another object of
            // the tag that comes closer.
            if (!nearest || distance < nearestDistance) {
                nearest = object;
                nearestDistance = distance;
            }
        }
        if (nearest) target = nearest;
    }
    // The lock clock runs from the moment something enters the cone, not from the last reset:
    // after a quiet spell a target still takes TimeToLock to lock.
    if (!sighted) timetolockcount = now;
}

void WeaponLauncher::UpdateAmmunition() {
    // Unlimited ammunition is topped up at each shot and never reloads.
    if (InfinityAmmo) return;
    const float now = engine::Time::time();
    // Ammo stays below 1 until the reload ends, and that alone is what makes Shoot refuse in the
    // meantime. The Reloading flag keeps the start time and the sound from being repeated each
    // frame.
    if (!Reloading && Ammo < 1) {
        Unlock();
        Reloading = true;
        reloadTimeTemp = now;
        PlaySound(SoundReloading);
    }
    if (!Reloading) return;
    // A reload time of 0 or less refills at once; no fraction to show.
    ReloadingProcess = ReloadTime > 0.0f ? (ReloadTime + reloadTimeTemp - now) / ReloadTime : 0.0f;
    // Measured against the clock, not added up per frame: a launcher switched off while reloading
    // finishes on its first active Update after the time is up. ReloadingProcess runs from 1 down
    // to 0, so a 4 s reload begun at 10 shows 0.75 at 11.
    if (now >= reloadTimeTemp + ReloadTime) {
        Reloading = false;
        PlaySound(SoundReloaded);
        Ammo = AmmoMax;
    }
}

void WeaponLauncher::DrawMarker(const GameObject& object, const engine::Texture* texture, bool withLabel) {
    const engine::Camera* camera = CurrentCamera.get();
    if (!camera || !texture) return;
    const Vector3 at = object.transform()->position();
    const engine::Transform* view = camera->transform();
    // Draws only within 60 degrees of the view direction, as the cosine must exceed 0.5. Without
    // this, an object behind the camera could be projected onto the screen as well.
    if (Vector3::Dot(view->forward(), (at - view->position()).normalized()) <= 0.5f) return;
    const Vector3 screen = camera->WorldToScreenPoint(at);
    const float x = screen.x;
    // Screen points count up from the bottom and the interface counts down from the top: at a
    // height of 1080, a point at 300 is drawn at 780.
    const float y = static_cast<float>(engine::Screen::height()) - screen.y;
    const float w = static_cast<float>(texture->width());
    const float h = static_cast<float>(texture->height());
    engine::GUI::DrawTexture(engine::Rect(x - w / 2, y - h / 2, w, h), texture);
    if (!withLabel) return;
    char digits[16];
    // Measured from the launcher, not the camera, and rounded down: 149.9 shows as 149.
    const int metres = engine::Mathf::FloorToInt(Vector3::Distance(at, transform()->position()));
    // An int of 32 bits needs at most 11 characters, so the buffer can't run out. No terminator is
    // written, hence the append by range below.
    const auto end = std::to_chars(digits, digits + sizeof digits, metres).ptr;
    label_.assign(object.name());
    label_.push_back(' ');
    label_.append(digits, end);
    label_.append("m.");
    engine::GUI::Label(engine::Rect(x + 40, y, 200, 30), label_);
}

void WeaponLauncher::OnGUI() {
    if (!OnActive) return;
    if (Seeker && ShowHUD) {
        if (target) DrawMarker(*target, TargetLockedTexture.get(), true);
        for (const std::string& tag : TargetTag) {
            // UpdateLock fills the same list, so its contents hold only until the next search and
            // nothing inside this loop may start another.
            GameObject::FindGameObjectsWithTag(tag, tagged_);
            for (GameObject* object : tagged_) {
                if (InLockCone(*object)) DrawMarker(*object, TargetLockOnTexture.get(), false);
            }
        }
    }
    const engine::Camera* camera = CurrentCamera.get();
    if (ShowCrosshair && camera) {
        const Vector3 screen = camera->WorldToScreenPoint(AimPoint);
        // Each call covers a fifth of the remaining way, so a gap of 100 shrinks to 80, then 64.
        // The pace follows the number of OnGUI calls, not the time. It moves even without a
        // texture.
        crosshairPos += (screen - crosshairPos) / 5.0f;
        if (const engine::Texture* texture = CrosshairTexture.get()) {
            const float w = static_cast<float>(texture->width());
            const float h = static_cast<float>(texture->height());
            const float y = static_cast<float>(engine::Screen::height()) - crosshairPos.y;
            engine::GUI::DrawTexture(engine::Rect(crosshairPos.x - w / 2, y - h / 2, w, h), texture);
        }
    }
}

}  // namespace game
