/*
 * Sets up a complete air battle for tests in code: ground, flight area, mission hub, interface,
 * camera, an armed player jet, and as many enemy jets and gun emplacements as the options ask for.
 * The constructor first stages the projectile and enemy templates, then builds the level, the
 * player and the opponents. That order matters, because launchers take pointers to the projectile
 * templates, enemies are copies of the staged jet, and the player is entered in the mission made
 * with the level. Tests can add fuel pickups, further enemies or motionless drones afterwards.
 */
#include "tests/support/Battle.h"

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenColor.h"
#include "engine/ui/TweenFill.h"
#include "game/combat/BattleCenter.h"
#include "game/combat/DamageManager.h"
#include "game/combat/EnemyDead.h"
#include "game/combat/FlightOnHit.h"
#include "game/combat/GameManager.h"
#include "game/combat/PlayerDead.h"
#include "game/combat/PlayerManager.h"
#include "game/flight/AIController.h"
#include "game/flight/AILook.h"
#include "game/flight/Damage.h"
#include "game/flight/DeadTime.h"
#include "game/flight/EnemySpawner.h"
#include "game/flight/FlightSystem.h"
#include "game/flight/FlightView.h"
#include "game/flight/Indicator.h"
#include "game/flight/MoverBullet.h"
#include "game/flight/MoverMissile.h"
#include "game/flight/PlayerController.h"
#include "game/flight/WeaponController.h"
#include "game/flight/WeaponLauncher.h"
#include "game/mission/Fuel.h"
#include "game/mission/MissionInfo.h"

using namespace engine;

namespace testing_support {

namespace {

// An aircraft's body: a box, a rigid body without gravity (the flight model flies it), hit points
// and the crash and flight-area handler.
void AddAirframe(GameObject* jet, int hp) {
    // The player and the enemy template share this body, so as airframes they differ just in their
    // hit points.
    jet->AddComponent<BoxCollider>()->size = Vector3(10, 3, 12);
    auto* body = jet->AddComponent<Rigidbody>();
    body->useGravity = false;
    body->angularDrag = 5.0f;
    jet->AddComponent<game::DamageManager>()->HP = hp;
    jet->AddComponent<game::FlightOnHit>();
}

game::WeaponLauncher* AddLauncher(GameObject* parent, const char* name, GameObject* projectile) {
    GameObject* mount = GameObject::Create(name, parent->transform());
    // The body's box is 12 long, 6 to each side of its middle, so a mount at 7 sits one unit ahead
    // of the nose. The enemy's gun uses the same offset.
    mount->transform()->SetLocalPosition(Vector3(0, -1, 7));
    auto* launcher = mount->AddComponent<game::WeaponLauncher>();
    launcher->Missile = projectile;
    return launcher;
}

// Shared gun values. A caller wanting another fire rate must set it after this call, as the enemy
// jet and the emplacements do, or it is overwritten with 0.05.
void TuneGun(game::WeaponLauncher& gun) {
    gun.FireRate = 0.05f;
    gun.InfinityAmmo = true;
    gun.Spread = 0.5f;
}

void TuneMissiles(game::WeaponLauncher& missiles) {
    missiles.FireRate = 0.5f;
    // Ammo equals AmmoMax, so a launcher starts with a full load of four.
    missiles.Ammo = 4;
    missiles.AmmoMax = 4;
    missiles.ReloadTime = 5.0f;
    missiles.Seeker = true;
    missiles.DistanceLock = 600.0f;
    missiles.TimeToLock = 1.0f;
}

}  // namespace

Battle::Battle(const Options& options) {
    BuildTemplates();
    BuildLevel(options);
    BuildPlayer(options);
    for (int i = 0; i < options.enemies; ++i) {
        // Spreads the jets evenly over a full circle of radius 800. With four enemies they stand a
        // quarter turn apart. With none the loop body doesn't run, so the division by the count is
        // not reached.
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(options.enemies);
        // Heights climb from 400 to 460 in steps of 10 and start again with the eighth jet, so
        // neighbours are not level with each other.
        const Vector3 at(std::cos(angle) * 800.0f, 400.0f + 10.0f * static_cast<float>(i % 7), std::sin(angle) * 800.0f);
        // The jet faces the origin on the ground, not the point at its own height: from (800, 400,
        // 0) the nose points about 27 degrees down.
        enemies.push_back(SpawnEnemy(at, Quaternion::LookRotation(-at.normalized())));
    }
    for (int i = 0; i < options.gunEmplacements; ++i) {
        GameObject* emplacement = GameObject::Create("GunEmplacement");
        emplacement->SetTag("Enemy");
        // The first stands at x = -300, the second at 300, the third at 900, and so on along one
        // line. At height 3 the 4-high box has its underside 1 above the ground.
        emplacement->transform()->SetPosition(Vector3(-300.0f + 600.0f * static_cast<float>(i), 3.0f, 600.0f));
        emplacement->AddComponent<BoxCollider>()->size = Vector3(6, 4, 6);
        emplacement->AddComponent<game::DamageManager>()->HP = 200;
        GameObject* barrel = GameObject::Create("Barrel", emplacement->transform());
        barrel->transform()->SetLocalPosition(Vector3(0, 3, 4));
        auto* gun = barrel->AddComponent<game::WeaponLauncher>();
        gun->Missile = bullet_;
        TuneGun(*gun);
        // Set after TuneGun, which would otherwise put the rate back to 0.05.
        gun->FireRate = 0.2f;
        emplacement->AddComponent<game::WeaponController>()->TargetTag = {"Player"};  // after its launcher
        emplacement->AddComponent<game::AILook>()->TargetTag = {"Player"};
        guns.push_back(emplacement);
    }
    if (options.spawner) {
        GameObject* spawner = GameObject::Create("EnemySpawner");
        spawner->transform()->SetPosition(Vector3(0, 450, 1500));
        auto* waves = spawner->AddComponent<game::EnemySpawner>();
        waves->Objectman = {enemyTemplate};
        // Emplacements carry the Enemy tag as the jets do, so both are counted: three jets and two
        // emplacements give 5.
        waves->enemyCount = options.enemies + options.gunEmplacements;
        waves->radius = 300;
        waves->timeSpawn = 1.0f;
    }
}

Battle::~Battle() = default;

// Keeps the handle in staged_ and returns the plain pointer behind it. Members such as bullet_ and
// enemyTemplate point at these objects, so staged_ must keep them for as long as the battle uses
// them.
GameObject* Battle::Staged(const char* name, GameObject* parent) {
    staged_.push_back(GameObject::CreateStaged(name));
    GameObject* object = staged_.back().get();
    if (parent) object->transform()->SetParent(parent->transform(), false);
    return object;
}

// Builds from the inside out: the blast before the missile whose warhead names it, and both
// projectiles before the enemy launchers that fire them.
void Battle::BuildTemplates() {
    blast_ = Staged("Blast");
    blast_->AddComponent<game::DeadTime>()->LifeTime = 1.0f;

    bullet_ = Staged("Bullet");
    bullet_->SetTag("Bullet");
    bullet_->AddComponent<SphereCollider>()->radius = 0.3f;
    auto* bulletBody = bullet_->AddComponent<Rigidbody>();
    bulletBody->useGravity = false;
    bulletBody->mass = 0.1f;
    // At 500 units a second and 0.02 s a step the bullet moves 10 units at a time, more than the
    // 3-unit height of a jet's box. Checking just its end positions could let it pass through, so
    // the path between them is swept.
    bulletBody->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
    auto* bulletMover = bullet_->AddComponent<game::MoverBullet>();
    bulletMover->Lifetime = 2;
    bulletMover->Speed = 500.0f;
    bulletMover->SpeedMax = 500.0f;
    // The qualifier is needed because the class is itself called Damage: inside it the plain name
    // means the class and hides the inherited field.
    bullet_->AddComponent<game::Damage>()->DamageBase::Damage = 10;

    missile_ = Staged("Missile");
    missile_->SetTag("Bullet");
    missile_->AddComponent<SphereCollider>()->radius = 0.5f;
    auto* missileBody = missile_->AddComponent<Rigidbody>();
    missileBody->useGravity = false;
    missileBody->mass = 1.0f;
    missileBody->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
    auto* seeker = missile_->AddComponent<game::MoverMissile>();
    seeker->Speed = 10000.0f;  // metres per second per second of step: 200 m/s at 0.02 s steps
    // By the same reckoning 14000 is a top speed of 280 m/s.
    seeker->SpeedMax = 14000.0f;
    seeker->SpeedMult = 2000.0f;
    seeker->Noise = Vector3(1, 1, 1);
    seeker->Seeker = true;
    seeker->DistanceLock = 400;
    seeker->LifeTime = 6.0f;
    auto* warhead = missile_->AddComponent<game::Damage>();
    warhead->DamageBase::Damage = 100;
    warhead->Explosive = true;
    warhead->ExplosionRadius = 15.0f;
    // The missile refers to the blast template, whose one-second life was set above.
    warhead->Effect = blast_;

    enemyTemplate = Staged("EnemyJet");
    enemyTemplate->SetTag("Enemy");
    AddAirframe(enemyTemplate, 100);
    auto* flight = enemyTemplate->AddComponent<game::FlightSystem>();
    flight->Speed = 60.0f;
    flight->SpeedMax = 90.0f;
    enemyTemplate->AddComponent<game::WeaponController>()->TargetTag = {"Player"};
    // Made with Staged and not with AddLauncher, which would create an ordinary object in the
    // scene. This way the mount is also in staged_ when the templates are marked.
    GameObject* gunMount = Staged("Gun", enemyTemplate);
    gunMount->transform()->SetLocalPosition(Vector3(0, -1, 7));
    auto* gun = gunMount->AddComponent<game::WeaponLauncher>();
    gun->Missile = bullet_;
    TuneGun(*gun);
    gun->FireRate = 0.15f;
    GameObject* rack = Staged("Missiles", enemyTemplate);
    rack->transform()->SetLocalPosition(Vector3(0, -1.5f, 5));
    auto* missiles = rack->AddComponent<game::WeaponLauncher>();
    missiles->Missile = missile_;
    TuneMissiles(*missiles);
    auto* pilot = enemyTemplate->AddComponent<game::AIController>();
    pilot->TargetTag = {"Player"};
    pilot->DistanceAttack = 400.0f;
    pilot->FlyDistance = 1500.0f;
    enemyTemplate->AddComponent<game::EnemyDead>();

    // Must stay last: it is handed staged_ as it stands, so an object staged after this call would
    // not be included.
    World::MarkTemplates(staged_);
}

void Battle::BuildLevel(const Options& options) {
    GameObject* ground = GameObject::Create("Ground");
    ground->SetTag("Scene");
    // A box 10 high centred at -5 has its top at height 0, so heights elsewhere in the battle can
    // be read as heights above the ground.
    ground->transform()->SetPosition(Vector3(0, -5, 0));
    ground->AddComponent<BoxCollider>()->size = Vector3(options.areaHalfSize * 4, 10, options.areaHalfSize * 4);

    GameObject* area = GameObject::Create("FlightArea");
    area->SetTag("Bound");
    area->transform()->SetPosition(Vector3(0, 1000, 0));
    auto* bound = area->AddComponent<BoxCollider>();
    // Centred at 1000 and 2000 high, the area reaches from the ground to 2000. With a half size of
    // 1000 it is 2000 wide and the ground 4000, so there is still ground under a jet that has left
    // the area.
    bound->size = Vector3(options.areaHalfSize * 2, 2000, options.areaHalfSize * 2);
    // A trigger reports contact without blocking, so aircraft can fly out through its sides.
    bound->isTrigger = true;

    GameObject* centre = GameObject::Create("BattleCenter");
    centre->transform()->SetPosition(Vector3(0, 300, 0));
    centre->AddComponent<game::BattleCenter>();

    // The in-level interface: the hub's text lines, the fuel bar, the panels.
    auto text = [](const char* name, bool active) {
        GameObject* object = GameObject::Create(name);
        object->SetActive(active);
        return object->AddComponent<Text>();
    };
    GameObject* hub = GameObject::Create("MissionInfo");
    mission = hub->AddComponent<game::MissionInfo>();
    // The option is a plain number, so it has to match one of the Mission values; the cast doesn't
    // check it.
    mission->mission = static_cast<game::MissionInfo::Mission>(options.missionKind);
    mission->Level = 2;
    mission->canShoot = true;
    Text* notification = text("Notification", false);
    notification->gameObject()->AddComponent<TweenColor>()->Duration = 2.0f;
    mission->Notification = notification;
    mission->Timer = text("Timer", true);
    mission->OutOfBoundTimer = text("OutOfBoundTimer", false);
    mission->OutOfBoundIndicator = GameObject::Create("OutOfBoundIndicator");
    mission->OutOfBoundIndicator->SetActive(false);
    mission->ShootText = text("ShootText", false);
    GameObject* fuelBar = GameObject::Create("FuelBar");
    Image* fuel = fuelBar->AddComponent<Image>();
    fuel->FillMethod = FillMethod::Horizontal;
    auto* drain = fuelBar->AddComponent<TweenFill>();
    // The bar's fill runs from full to empty over a duration of 100.
    drain->From = 1.0f;
    drain->To = 0.0f;
    drain->Duration = 100.0f;
    auto* flash = fuelBar->AddComponent<TweenColor>();
    flash->From = Color::white;
    flash->To = Color::red;
    flash->Duration = 0.5f;
    // The white-to-red flash starts switched off, so a new battle's fuel bar drains without
    // flashing.
    flash->SetEnabled(false);
    mission->Fuel = fuel;

    GameObject* managerObject = GameObject::Create("GameManager");
    manager = managerObject->AddComponent<game::GameManager>();
    manager->Skull = GameObject::Create("Skull");
    manager->Skull->AddComponent<Image>();
    manager->Skull->AddComponent<TweenColor>();
    manager->PausePop = GameObject::Create("PausePop");
    manager->PausePop->SetActive(false);
    manager->GameOverPop = GameObject::Create("GameOverPop");
    manager->GameOverPop->SetActive(false);
    manager->InGameUI = GameObject::Create("InGameUI");
    manager->Instruction = text("Instruction", true);

    camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    camera->AddComponent<game::FlightView>();
}

// Needs the projectile templates for the launchers and the mission for its last line, so it runs
// after both other build steps.
void Battle::BuildPlayer(const Options& options) {
    player = GameObject::Create("PlayerJet");
    player->SetTag("Player");
    // 600 from the centre line, inside the ring of enemies at 800, and at the height of the lowest
    // of them.
    player->transform()->SetPosition(Vector3(0, 400, -600));
    AddAirframe(player, options.playerHP);
    // Launchers first: the weapon selector gathers the ones on its object when it wakes.
    gun = AddLauncher(player, "Gun", bullet_);
    TuneGun(*gun);
    missiles = AddLauncher(player, "Missiles", missile_);
    TuneMissiles(*missiles);
    weapons = player->AddComponent<game::WeaponController>();
    flight = player->AddComponent<game::FlightSystem>();
    controls = player->AddComponent<game::PlayerController>();
    player->AddComponent<game::Indicator>();
    player->AddComponent<game::PlayerManager>();
    player->AddComponent<game::PlayerDead>();
    // AddAirframe has already added the hit points, so they are looked up here and not added a
    // second time.
    playerDamage = player->GetComponent<game::DamageManager>();
    mission->Player = player;
}

// Places three pickups in a diagonal row at height 30: (-500, 30, -300), (0, 30, 0) and (500, 30,
// 300). The constructor doesn't call this, so a battle has no pickups until a test asks for them.
std::vector<GameObject*> Battle::AddFuelPickups() {
    std::vector<GameObject*> pickups;
    auto* keeper = GameObject::Create("FuelPickups")->AddComponent<game::Fuel>();
    for (int i = 0; i < 3; ++i) {
        GameObject* pickup = GameObject::Create("FuelPickup");
        pickup->SetTag("Fuel");
        pickup->transform()->SetPosition(
            Vector3(-500.0f + 500.0f * static_cast<float>(i), 30.0f, 300.0f * static_cast<float>(i - 1)));
        auto* trigger = pickup->AddComponent<SphereCollider>();
        trigger->radius = 15.0f;
        // As a trigger the sphere is collected by flying through it, with no collision against the
        // jet.
        trigger->isTrigger = true;
        pickups.push_back(pickup);
        keeper->Gasoline.emplace_back(pickup);
    }
    return pickups;
}

// Copies the staged jet, so changes made to enemyTemplate beforehand affect later spawns. The copy
// is not added to enemies; the constructor does that itself for the jets it places.
GameObject* Battle::SpawnEnemy(const Vector3& position, const Quaternion& rotation) {
    return Object::Instantiate(enemyTemplate, position, rotation);
}

// An enemy that holds still as a target: without its pilot and flight model nothing steers it, and
// a kinematic body isn't pushed by hits. Its collider, tag and hit points remain those of a normal
// enemy.
GameObject* Battle::SpawnDrone(const Vector3& position) {
    GameObject* drone = SpawnEnemy(position, Quaternion::identity);
    drone->GetComponent<game::AIController>()->SetEnabled(false);
    drone->GetComponent<game::FlightSystem>()->SetEnabled(false);
    drone->GetComponent<Rigidbody>()->isKinematic = true;
    return drone;
}

}  // namespace testing_support
