// Projectiles in a running engine with real Bullet physics: impact and blast damage, fuses,
// homing and seeking, trails, and the explosion and removal helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/Describe.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/DamagePackage.h"
#include "game/flight/Damage.h"
#include "game/flight/DeadTime.h"
#include "game/flight/Explosion.h"
#include "game/flight/ExplosionObject.h"
#include "game/flight/MoverBullet.h"
#include "game/flight/MoverMissile.h"
#include "game/flight/WeaponLauncher.h"
#include "tests/support/TestPrefab.h"
#include "tests/support/TestWorld.h"

namespace projectile_test {
namespace {

using namespace engine;
using game::DamagePackage;
using testing_support::TestPrefab;
using testing_support::TestWorld;

// Takes "ApplyDamage" as DamageManager does, and keeps what arrived.
class DamageProbe : public Behaviour {
public:
    // Registers the method under its name, which is how damage reaches a receiver whose type the
    // sender does not know.
    static void Describe(TypeInfo<DamageProbe>& t) { t.Method("ApplyDamage", &DamageProbe::ApplyDamage); }
    void ApplyDamage(DamagePackage package) { received.push_back(package); }
    // One entry per message in order of arrival, so the size tells how often an object was hit.
    std::vector<DamagePackage> received;
};

// Marks a piece of debris.
class Piece : public Behaviour {};

// Finds the debris through its marker component, whatever the objects are called. The pointers are
// plain ones and must not be used once the pieces' lifetime has run out.
std::vector<GameObject*> Pieces() {
    std::vector<GameObject*> out;
    for (Piece* p : Object::FindObjectsOfType<Piece>()) out.push_back(p->gameObject());
    return out;
}

TestWorld::Options OneStepFrames() {
    TestWorld::Options options;
    options.frameDelta = 0.02f;  // one physics step per frame
    return options;
}

// The Flash prefab serves as the effect of a round that goes off. Its copies keep the name, so a
// test learns whether there was an explosion by searching for Flash; the prefab itself is not
// found by that search. The world is shared by the cases of one test, which is why they clean up
// after themselves.
class ProjectileTest : public testing::Test {
protected:
    TestWorld world{OneStepFrames()};
    TestPrefab flash{"Flash"};

    // A solid block with a damage receiver.
    static DamageProbe* Block(const std::string& name, const std::string& tag, const Vector3& at,
                              const Vector3& size = Vector3(10, 10, 2)) {
        GameObject* o = GameObject::Create(name);
        o->SetTag(tag);
        o->transform()->SetPosition(at);
        o->AddComponent<BoxCollider>()->size = size;
        return o->AddComponent<DamageProbe>();
    }
    // A round flying along +z with a rigid body and a small sphere.
    game::Damage* Round(const Vector3& at, float speed = 50.0f) {
        GameObject* o = GameObject::Create("Round");
        o->SetTag("Bullet");
        o->transform()->SetPosition(at);
        auto* body = o->AddComponent<Rigidbody>();
        body->useGravity = false;
        // At 50 units a second the round moves 1 unit per step, more than its own width of 0.4.
        // Continuous detection catches a contact that falls between two steps.
        body->collisionDetectionMode = CollisionDetectionMode::Continuous;
        o->AddComponent<SphereCollider>()->radius = 0.2f;
        auto* mover = o->AddComponent<game::MoverBullet>();
        // With Speed already at SpeedMax the round does not accelerate, so arrival times can be
        // worked out from the distance. The lifetime of 10 s outlasts the tests that use this
        // helper, so a round that is gone has gone off.
        mover->Speed = mover->SpeedMax = speed;
        mover->Lifetime = 10;
        auto* damage = o->AddComponent<game::Damage>();
        damage->Effect = flash.root();
        return damage;
    }
};

// The wall's near face is at z = 9, which the round reaches in about 0.2 s, so one second is ample
// for a hit or for passing through. Bullet is the round's own tag. Scene takes damage like Enemy,
// but without the log line.
TEST_F(ProjectileTest, OwnTagAndParticlesPassThroughAnythingElseTakesTheHit) {
    struct Case {
        const char* tag;
        bool hit;
        bool logged;  // "Hit enemy"
    };
    const Case cases[] = {
        {"Bullet", false, false}, {"Particle", false, false}, {"Enemy", true, true}, {"Scene", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        world.log().Clear();
        GameObject* shooter = GameObject::Create("Shooter");
        DamageProbe* wall = Block("Wall", c.tag, Vector3(0, 0, 10));
        game::Damage* round = Round(Vector3(0, 0, 0));
        round->Owner = shooter;
        // A Ref turns false when its object is destroyed, so it can be asked after the hit, when a
        // plain pointer could not.
        Ref<GameObject> alive = round->gameObject();
        world.StepSeconds(1.0);
        ASSERT_EQ(wall->received.size(), c.hit ? 1u : 0u);
        if (c.hit) {
            // Round leaves the damage at its default, which is 20.
            EXPECT_EQ(wall->received[0].Damage, 20);
            EXPECT_EQ(wall->received[0].Owner.get(), shooter);
        }
        EXPECT_EQ(static_cast<bool>(alive), !c.hit) << "it goes off only when it hits";
        EXPECT_EQ(GameObject::Find("Flash") != nullptr, c.hit);
        EXPECT_EQ(world.log().Contains("Hit enemy"), c.logged);
        // What is left depends on the case: after a hit the round is gone, and without one there
        // is no Flash. Both then appear as null and are passed over.
        for (GameObject* o : {shooter, wall->gameObject(), alive.get(), GameObject::Find("Flash")}) {
            if (o) Object::Destroy(o);
        }
        world.Step();
    }
}

// The round bursts at the wall, near z = 9. The jet at z = -4 is about 13 units away and inside
// the radius of 20, while Far at x = 60 is outside. The wall's single message in the explosive
// case shows that the impact adds none to the blast's; otherwise it would have two.
TEST_F(ProjectileTest, AnExplosiveDealsItsDamageOnlyByTheBlast) {
    struct Case {
        bool explosive;
        std::size_t wall, crate, twin, owner, far;
    };
    const Case cases[] = {{false, 1, 0, 0, 0, 0}, {true, 1, 1, 2, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.explosive ? "explosive" : "impact");
        DamageProbe* owner = Block("Jet", "Player", Vector3(0, 0, -4), Vector3(2, 2, 2));
        DamageProbe* wall = Block("Wall", "Enemy", Vector3(0, 0, 10));
        DamageProbe* crate = Block("Crate", "Scene", Vector3(5, 0, 6), Vector3(1, 1, 1));
        auto* crateBody = crate->gameObject()->AddComponent<Rigidbody>();
        crateBody->useGravity = false;
        DamageProbe* twin = Block("Twin", "Scene", Vector3(-5, 0, 6), Vector3(1, 1, 1));
        // The blast works through colliders, not objects, so an object is hurt once for every
        // collider within reach.
        twin->gameObject()->AddComponent<SphereCollider>()->radius = 0.5f;  // two colliders: two messages
        DamageProbe* far = Block("Far", "Scene", Vector3(60, 0, 0), Vector3(1, 1, 1));
        game::Damage* round = Round(Vector3(0, 0, 0));
        round->Owner = owner->gameObject();
        round->Explosive = c.explosive;
        round->ExplosionRadius = 20;
        world.StepSeconds(1.0);
        EXPECT_EQ(wall->received.size(), c.wall);
        EXPECT_EQ(crate->received.size(), c.crate);
        EXPECT_EQ(twin->received.size(), c.twin);
        EXPECT_EQ(owner->received.size(), c.owner) << "the blast spares nobody, not even the shooter";
        EXPECT_EQ(far->received.size(), c.far);
        // Blast and impact must hand over the same package: the full 20, whatever the distance, in
        // the name of the shooter.
        for (const DamageProbe* p : {wall, crate, twin, owner}) {
            for (const DamagePackage& package : p->received) {
                EXPECT_EQ(package.Damage, 20);
                EXPECT_EQ(package.Owner.get(), owner->gameObject());
            }
        }
        if (c.explosive) {
            // The crate stands at x = 5, to the side of the burst, so a push away from it shows as
            // a positive x velocity. An impact without a blast must leave it entirely at rest.
            EXPECT_GT(crateBody->velocity().x, 0.0f) << "pushed away from the blast";
        } else {
            EXPECT_EQ(crateBody->velocity(), Vector3::zero);
        }
        for (const DamageProbe* p : {wall, crate, twin, owner, far}) Object::Destroy(p->gameObject());
        if (GameObject* f = GameObject::Find("Flash")) Object::Destroy(f);
        world.Step();
    }
}

// A round starting inside the jet's own box, which reaches to z = 2, must leave it without a hit
// if the jet is its owner. The case without an owner proves that the box would otherwise stop it.
TEST_F(ProjectileTest, NeverHitsTheAircraftThatFiredIt) {
    struct Case {
        bool owned;
        std::size_t jetHits;
    };
    const Case cases[] = {{true, 0}, {false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owned ? "fired by the jet" : "no owner");
        DamageProbe* jet = Block("Jet", "Player", Vector3(0, 0, 0), Vector3(4, 4, 4));  // the round starts inside it
        DamageProbe* wall = Block("Wall", "Enemy", Vector3(0, 0, 20));
        game::Damage* round = Round(Vector3(0, 0, 0.5f), 30.0f);
        if (c.owned) round->Owner = jet->gameObject();
        world.StepSeconds(1.5);
        EXPECT_EQ(jet->received.size(), c.jetHits);
        // One round makes one hit, so the wall gets it exactly when the jet does not. With jetHits
        // at 0 or 1 the unsigned subtraction cannot wrap.
        EXPECT_EQ(wall->received.size(), 1u - c.jetHits);
        for (const DamageProbe* p : {jet, wall}) Object::Destroy(p->gameObject());
        if (GameObject* f = GameObject::Find("Flash")) Object::Destroy(f);
        world.Step();
    }
}

// The limits allow one frame of 0.02 s beyond the nominal time. A random fuse of 2 s must fall
// between 1 s and 2 s. With TimeActive at 0 the fuse stays off, and the mover's Lifetime removes
// the bomb without an effect.
TEST_F(ProjectileTest, TheFuseGoesOffAfterTimeActiveAndAZeroFuseNever) {
    struct Case {
        const char* fuse;
        float timeActive;
        bool random;
        int lifetime;             // MoverBullet's
        float earliest, latest;   // when it goes off (or, without a fuse, vanishes)
        bool effect;
    };
    const Case cases[] = {
        {"one second", 1.0f, false, 10, 1.0f, 1.02f, true},
        {"random, up to two seconds", 2.0f, true, 10, 1.0f, 2.02f, true},
        {"none", 0.0f, false, 2, 2.0f, 2.02f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fuse);
        GameObject* o = GameObject::Create("Bomb");
        o->AddComponent<game::MoverBullet>()->Lifetime = c.lifetime;  // no body: it stays where it is
        auto* damage = o->AddComponent<game::Damage>();
        damage->Effect = flash.root();
        damage->LifeTimeEffect = 0.5f;
        damage->TimeActive = c.timeActive;
        damage->RandomTimeActive = c.random;
        Ref<GameObject> bomb = o;
        // One step lets the components start before the time is taken.
        world.Step();
        const float start = Time::time();
        // The limit of 5 s ends the loop even if the bomb stays. Since Flash must be absent while
        // the bomb exists, effect and removal have to fall in the same frame.
        while (bomb && Time::time() - start < 5.0f) {
            EXPECT_EQ(GameObject::Find("Flash"), nullptr);
            world.Step();
        }
        const float gone = Time::time() - start;
        EXPECT_GE(gone, c.earliest - 1e-3f);
        EXPECT_LE(gone, c.latest + 1e-3f);
        EXPECT_EQ(GameObject::Find("Flash") != nullptr, c.effect);
        // Steps past the LifeTimeEffect of 0.5 s, so the effect has to be gone as well.
        world.StepSeconds(0.6);
        EXPECT_EQ(GameObject::Find("Flash"), nullptr) << "the effect goes after LifeTimeEffect";
    }
}

// With a Damage component the missile goes off 0.5 s early, at 1.5 s of its 2 s, and leaves the
// effect. Without one it lasts the full LifeTime and vanishes quietly.
TEST_F(ProjectileTest, AMissileGoesOffHalfASecondBeforeItsLifeTimeEnds) {
    struct Case {
        bool withDamage;
        float gone;  // after start
        bool effect;
    };
    const Case cases[] = {{true, 1.5f, true}, {false, 2.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withDamage ? "with a warhead" : "without one");
        GameObject* o = GameObject::Create("Missile");
        auto* mover = o->AddComponent<game::MoverMissile>();
        mover->LifeTime = 2.0f;
        if (c.withDamage) o->AddComponent<game::Damage>()->Effect = flash.root();
        Ref<GameObject> missile = o;
        world.Step();
        const float start = Time::time();
        while (missile && Time::time() - start < 5.0f) world.Step();
        // The tolerance is just over one frame of 0.02 s, since the removal can be seen no more
        // finely than that.
        EXPECT_NEAR(Time::time() - start, c.gone, 0.021f);
        EXPECT_EQ(GameObject::Find("Flash") != nullptr, c.effect);
        if (GameObject* f = GameObject::Find("Flash")) Object::Destroy(f);
        world.Step();
    }
}

// The missile's velocity is its Speed multiplied by the step, 80 * 0.02 = 1.6 along the nose, with
// a random part of at most Noise added on each axis.
TEST_F(ProjectileTest, AMissileFliesAtItsSpeedTimesTheStepPlusItsNoise) {
    struct Case {
        Vector3 noise;
    };
    const Case cases[] = {{Vector3::zero}, {Vector3(20, 5, 1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "noise " << c.noise);
        GameObject* o = GameObject::Create("Missile");
        auto* body = o->AddComponent<Rigidbody>();
        body->useGravity = false;
        auto* mover = o->AddComponent<game::MoverMissile>();
        mover->Noise = c.noise;
        mover->LifeTime = 10;
        o->transform()->SetForward(Vector3(0, 0, 1));
        Vector3 widest = Vector3::zero;
        for (int step = 0; step < 100; ++step) {
            world.Step();
            // Taking off the steady 1.6 leaves the noise alone. This works while the nose points
            // along z, hence the rotation reset at the end of the pass.
            const Vector3 v = body->velocity() - Vector3(0, 0, 80 * 0.02f);
            // Keeps the largest deviation seen on each axis. The limits below would also hold
            // without noise, so the test asks in addition that x once exceeded half its limit, 10
            // out of 20.
            widest = Vector3::Max(widest, Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)));
            ASSERT_LE(std::fabs(v.x), c.noise.x + 1e-3f);
            ASSERT_LE(std::fabs(v.y), c.noise.y + 1e-3f);
            ASSERT_LE(std::fabs(v.z), c.noise.z + 1e-3f);
            o->transform()->SetRotation(Quaternion::identity);  // keep the nose on z
        }
        if (c.noise != Vector3::zero) {
            EXPECT_GT(widest.x, c.noise.x / 2) << "the noise is used";
        }
        Object::Destroy(o);
        world.Step();
    }
}

// Seen from the nose, the targets lie about 9, 81, 180 and 45 degrees off. The first and the last
// are kept, so the edge of the cone is somewhere between 45 and 81 degrees.
TEST_F(ProjectileTest, HomingTurnsTowardTheTargetAndDropsItOutsideTheCone) {
    struct Case {
        Vector3 target;
        bool kept;
    };
    const Case cases[] = {
        {Vector3(5, 0, 30), true}, {Vector3(30, 0, 5), false}, {Vector3(0, 0, -30), false}, {Vector3(0, 30, 30), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "target at " << c.target);
        GameObject* bandit = GameObject::Create("Bandit");
        bandit->transform()->SetPosition(c.target);
        GameObject* o = GameObject::Create("Missile");
        auto* mover = o->AddComponent<game::MoverMissile>();
        mover->Target = bandit;
        // The missile starts at the origin, so the target's position is also the direction to it.
        const float before = Vector3::Angle(o->transform()->forward(), c.target);
        world.Step();
        EXPECT_EQ(mover->Target.get() != nullptr, c.kept);
        if (c.kept) {
            EXPECT_LT(Vector3::Angle(o->transform()->forward(), c.target), before) << "turned toward it";
        }
        Object::Destroy(o);
        Object::Destroy(bandit);
        world.Step();
    }
}

// Each decoy fails for one reason. Aside is about 15 away, closer than Nearest at 20, but far off
// the nose; Friend is closest but has the wrong tag; TooFar is out of range; Beyond is in range
// but farther than Nearest.
TEST_F(ProjectileTest, ASeekerWaitsThenTakesTheNearestAheadAndPicksAnotherWhenItIsLost) {
    auto place = [](const char* name, const char* tag, const Vector3& at) {
        GameObject* o = GameObject::Create(name);
        o->SetTag(tag);
        o->transform()->SetPosition(at);
        return o;
    };
    GameObject* ahead = place("Ahead", "Enemy", Vector3(0, 0, 40));
    GameObject* nearest = place("Nearest", "Enemy", Vector3(0, 0, 20));
    place("Beyond", "Enemy", Vector3(0, 0, 69.5f));  // inside the range but farther
    place("TooFar", "Enemy", Vector3(0, 0, 100));
    place("Aside", "Enemy", Vector3(15, 0, 1));
    place("Friend", "Player", Vector3(0, 0, 5));
    GameObject* o = GameObject::Create("Missile");
    auto* mover = o->AddComponent<game::MoverMissile>();
    mover->Seeker = true;
    mover->DurationLock = 3;
    mover->LifeTime = 10.0f;

    // With DurationLock 3 the loop covers frames 0 to 3, four frames without a target; the search
    // succeeds in the fifth.
    for (int frame = 0; frame <= mover->DurationLock; ++frame) {  // counts DurationLock + 1 frames
        world.Step();
        EXPECT_FALSE(mover->Target) << "counting frames, frame " << frame;
    }
    world.Step();
    EXPECT_EQ(mover->Target.get(), nearest);
    EXPECT_TRUE(mover->locked);

    // Losing a target takes one frame and finding the next takes another, without a second wait of
    // DurationLock. Ahead, at 40, is then the nearest one left in front, before Beyond at 69.5.
    nearest->transform()->SetPosition(Vector3(0, 0, -20));  // now behind
    world.Step();
    EXPECT_FALSE(mover->Target);
    EXPECT_FALSE(mover->locked);
    world.Step();
    EXPECT_EQ(mover->Target.get(), ahead);
}

// The smoke is a child of the rocket and would be destroyed with it. When the fuse ends at 0.2 s
// it has to be detached and its emission stopped, so that the particles already in the air can
// fade.
TEST_F(ProjectileTest, TheTrailIsLeftBehindToFade) {
    GameObject* o = GameObject::Create("Rocket");
    GameObject* smoke = GameObject::Create("Smoke", o->transform());
    auto* particles = smoke->AddComponent<ParticleSystem>();
    particles->emissionRate = 30;
    auto* damage = o->AddComponent<game::Damage>();
    damage->TimeActive = 0.2f;
    damage->DestroyAfterObject = smoke;
    damage->DestryAfterDuration = 1.0f;
    Ref<GameObject> rocket = o;
    Ref<GameObject> trail = smoke;
    world.StepSeconds(0.4);
    EXPECT_FALSE(rocket);
    // Stops the test if the trail went with the rocket, because the lines below use it and its
    // particle system.
    ASSERT_TRUE(trail);
    EXPECT_EQ(trail->transform()->parent(), nullptr);
    EXPECT_EQ(particles->emissionRate, 0.0f);
    // The trail lives 1 s from the burst at 0.2 s, so it is due at about 1.2 s; this step brings
    // the clock to 1.5 s.
    world.StepSeconds(1.1);
    EXPECT_FALSE(trail) << "gone after DestryAfterDuration";
}

// Follows a shot from the launcher to the enemy. The launcher sits on a gun that is a child of the
// jet, yet the damage must name the jet as owner, and the round must not harm the jet around it.
TEST_F(ProjectileTest, ALaunchedRoundHitsTheEnemyForItsShooter) {
    TestPrefab bullet{"Bullet", [](GameObject* o) {
                          o->SetTag("Bullet");
                          o->AddComponent<Rigidbody>()->useGravity = false;
                          o->AddComponent<SphereCollider>()->radius = 0.2f;
                          o->AddComponent<game::MoverBullet>()->Lifetime = 3;
                          // The field has to be named through DamageBase, because inside
                          // game::Damage the plain name Damage means the class itself.
                          o->AddComponent<game::Damage>()->DamageBase::Damage = 35;
                      }};
    GameObject* jet = GameObject::Create("Jet");
    jet->AddComponent<BoxCollider>()->size = Vector3(6, 2, 6);
    auto* jetProbe = jet->AddComponent<DamageProbe>();
    GameObject* gun = GameObject::Create("Gun", jet->transform());
    auto* launcher = gun->AddComponent<game::WeaponLauncher>();
    launcher->Missile = bullet.root();
    launcher->OnActive = true;
    DamageProbe* bandit = Block("Bandit", "Enemy", Vector3(0, 0, 40), Vector3(4, 4, 4));
    // Gives the launcher some frames to start before the shot is asked for.
    world.StepSeconds(0.2);
    launcher->Shoot();
    world.StepSeconds(1.5);
    ASSERT_EQ(bandit->received.size(), 1u);
    EXPECT_EQ(bandit->received[0].Damage, 35);
    EXPECT_EQ(bandit->received[0].Owner.get(), jet);
    EXPECT_TRUE(jetProbe->received.empty());
}

// Speed grows by SpeedMult * 0.02 = 0.1 per step, so five steps bring it from 10 to 10.5. The
// velocity is set before the gain and so lags one step behind, at 10.4.
TEST_F(ProjectileTest, ABulletFliesAlongItsNoseGainingSpeedOrFacesAlongItsFlight) {
    GameObject* o = GameObject::Create("Round");
    auto* body = o->AddComponent<Rigidbody>();
    body->useGravity = false;
    auto* mover = o->AddComponent<game::MoverBullet>();
    mover->Lifetime = 10;
    mover->Speed = 10;
    mover->SpeedMax = 11;
    mover->SpeedMult = 5;  // +0.1 per step
    o->transform()->SetForward(Vector3(1, 0, 0));
    world.Step(5);
    EXPECT_NEAR(mover->Speed, 10.5f, 1e-4f);
    EXPECT_NEAR(body->velocity().x, 10.4f, 1e-3f) << "the speed before this step's gain";
    EXPECT_NEAR(body->velocity().z, 0.0f, 1e-4f);
    world.Step(20);
    // The gain stops once Speed has reached 11. Ten float additions of 0.1 may end a hair below
    // that, and one further gain is then added, hence the room up to 11.1.
    EXPECT_GE(mover->Speed, 11.0f - 1e-4f);
    EXPECT_LT(mover->Speed, 11.1f + 1e-4f) << "stops gaining at SpeedMax";

    // In this mode the roles are reversed: the body's velocity leads and the nose follows it, here
    // from +x round to -z.
    mover->RigidbodyProjectile = true;
    body->SetVelocity(Vector3(0, 0, -20));
    world.Step(2);
    EXPECT_NEAR(Vector3::Dot(o->transform()->forward(), Vector3(0, 0, -1)), 1.0f, 1e-4f);
    EXPECT_NEAR(body->velocity().z, -20.0f, 1e-3f) << "its own flight is left alone";
}

// The blast sits at the origin with a radius of 10, so the crate at 3 is pushed and the one at 30
// must stay exactly at rest.
TEST_F(ProjectileTest, ExplosionsPushWhatIsNearAndPlayWhereTheyHappen) {
    auto clip = std::make_shared<AudioClip>("boom", std::vector<std::int16_t>(8000, 1000), 1, 8000);
    std::vector<Rigidbody*> crates;
    for (float x : {3.0f, 30.0f}) {
        GameObject* crate = GameObject::Create("Crate");
        crate->transform()->SetPosition(Vector3(x, 0, 0));
        crate->AddComponent<BoxCollider>()->size = Vector3::one;
        crates.push_back(crate->AddComponent<Rigidbody>());
        crates.back()->useGravity = false;
    }
    // Runs one frame with the crates in place before the blast is created.
    world.Step();
    GameObject* blast = GameObject::Create("Blast");
    auto* explosion = blast->AddComponent<game::Explosion>();
    explosion->Force = 500;
    explosion->Radius = 10;
    explosion->Sounds = {clip};
    world.Step(2);
    EXPECT_GT(crates[0]->velocity().x, 0.0f);
    EXPECT_GT(crates[0]->velocity().y, 0.0f) << "lifted by the upward modifier";
    EXPECT_EQ(crates[1]->velocity(), Vector3::zero);
    // The sound plays on an object of its own, which must stand where the blast happened.
    GameObject* sound = GameObject::Find("One shot audio");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->transform()->position(), Vector3::zero);
}

// Without RandomScale the pieces have exactly the Scale of 4. With it, they take whole numbers
// from 1 up to but not including 4.
TEST_F(ProjectileTest, DebrisIsThrownAroundScaledAndRemoved) {
    struct Case {
        bool randomScale;
        std::set<float> scales;
    };
    const Case cases[] = {{false, {4.0f}}, {true, {1.0f, 2.0f, 3.0f}}};
    TestPrefab piece{"Piece", [](GameObject* o) {
                         o->AddComponent<Piece>();
                         o->AddComponent<Rigidbody>()->useGravity = false;
                         o->AddComponent<BoxCollider>()->size = Vector3(0.1f, 0.1f, 0.1f);
                     }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.randomScale ? "random scale" : "fixed scale");
        GameObject* o = GameObject::Create("Wreck");
        o->transform()->SetPosition(Vector3(0, 100, 0));
        auto* debris = o->AddComponent<game::ExplosionObject>();
        debris->Prefab = piece.root();
        debris->Num = 40;
        debris->Scale = 4;
        debris->RandomScale = c.randomScale;
        debris->Force = Vector3(100, 100, 100);
        debris->LifeTimeObject = 0.5f;
        world.Step();
        // Taken after the first step, when the pieces exist and their lifetime of 0.5 s has not
        // yet run out.
        const std::vector<GameObject*> pieces = Pieces();
        ASSERT_EQ(pieces.size(), 40u);
        std::set<float> scales;
        for (GameObject* p : pieces) scales.insert(p->transform()->localScale().x);
        if (c.randomScale) {
            // A subset test, since 40 random picks need not include all three values.
            // std::includes needs sorted ranges, which std::set provides.
            EXPECT_TRUE(std::includes(c.scales.begin(), c.scales.end(), scales.begin(), scales.end()));
        } else {
            EXPECT_EQ(scales, c.scales);
        }
        world.StepSeconds(0.6);
        EXPECT_TRUE(Pieces().empty());
        Object::Destroy(o);
        world.Step();
    }
}

// The box is not centred on the wreck: x and z run from -1 to 0.9, but y runs from -1 to 1.9, so
// pieces may start higher above it than below. These pieces have no rigid body, so the measured
// offset is where they were placed.
TEST_F(ProjectileTest, ThePiecesStartWithinTheirBoxAroundTheWreck) {
    TestPrefab piece{"Piece", [](GameObject* o) { o->AddComponent<Piece>(); }};
    GameObject* o = GameObject::Create("Wreck");
    o->transform()->SetPosition(Vector3(0, 100, 0));
    auto* debris = o->AddComponent<game::ExplosionObject>();
    debris->Prefab = piece.root();
    debris->Num = 200;
    // A Scale of 0 must leave the pieces at their own size and not shrink them to nothing.
    debris->Scale = 0;  // no scaling
    world.Step();
    int seen = 0;
    for (GameObject* p : Pieces()) {
        const Transform* t = p->transform();
        ++seen;
        const Vector3 offset = t->position() - Vector3(0, 100, 0);
        EXPECT_GE(offset.x, -1.0f - 1e-4f);
        EXPECT_LE(offset.x, 0.9f + 1e-4f);
        EXPECT_GE(offset.y, -1.0f - 1e-4f);
        EXPECT_LE(offset.y, 1.9f + 1e-4f);
        EXPECT_GE(offset.z, -1.0f - 1e-4f);
        EXPECT_LE(offset.z, 0.9f + 1e-4f);
        EXPECT_EQ(t->localScale(), Vector3::one);
    }
    // The checks in the loop would pass with no pieces at all, so the count is checked too.
    EXPECT_EQ(seen, 200);
}

// Looks once before and once after the 0.5 s, at 0.4 s and 0.6 s, so removing the object too early
// fails as well as keeping it.
TEST_F(ProjectileTest, DeadTimeRemovesItsObjectAfterItsLifeTime) {
    GameObject* o = GameObject::Create("Smoke");
    o->AddComponent<game::DeadTime>()->LifeTime = 0.5f;
    Ref<GameObject> smoke = o;
    world.StepSeconds(0.4);
    EXPECT_TRUE(smoke);
    world.StepSeconds(0.2);
    EXPECT_FALSE(smoke);
}

// Compares the registered names with full lists, in order, so adding, renaming, dropping or moving
// a field fails here. Level files depend on these names, including their unusual spellings, such
// as DestryAfterDuration and timetorock.
TEST_F(ProjectileTest, ReadsFromASceneFileByItsFieldNames) {
    struct Case {
        const char* type;
        std::vector<std::string> fields;
    };
    const std::vector<std::string> weaponBase{"Owner", "Target", "TargetTag", "RigidbodyProjectile", "TorqueSpeedAxis",
                                              "TorqueObject"};
    // Puts the six shared fields first and the mover's own after them, which is the order in which
    // the registry must list them.
    auto with = [&](std::vector<std::string> own) {
        std::vector<std::string> all = weaponBase;
        all.insert(all.end(), own.begin(), own.end());
        return all;
    };
    const Case cases[] = {
        {"Damage",
         {"Effect", "LifeTimeEffect", "Owner", "Damage", "TargetTag", "Explosive", "ExplosionRadius", "ExplosionForce",
          "HitedActive", "TimeActive", "RandomTimeActive", "DestroyAfterObject", "DestryAfterDuration"}},
        {"MoverBullet", with({"Lifetime", "Speed", "SpeedMax", "SpeedMult"})},
        {"MoverMissile", with({"Damping", "Speed", "SpeedMax", "SpeedMult", "Noise", "TargetLockDirection",
                               "DistanceLock", "DurationLock", "Seeker", "LifeTime", "locked", "timetorock",
                               "timeCount"})},
        {"Explosion", {"Force", "Radius", "Sounds"}},
        {"ExplosionObject", {"Force", "Prefab", "Num", "Scale", "Sounds", "LifeTimeObject", "RandomScale"}},
        {"DeadTime", {"LifeTime"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const TypeInfoBase* type = TypeRegistry::Instance().Find(c.type);
        // The loop below dereferences the type, so an unregistered name has to stop the test.
        ASSERT_NE(type, nullptr);
        std::vector<std::string> names;
        for (const FieldInfo& f : type->fields()) names.push_back(f.name);
        EXPECT_EQ(names, c.fields);
    }
    // Active must be registered as a method too, so that it can be called by name.
    EXPECT_NE(TypeRegistry::Instance().Find("Damage")->FindMethod(std::string_view("Active")), nullptr);
}

}  // namespace
}  // namespace projectile_test
