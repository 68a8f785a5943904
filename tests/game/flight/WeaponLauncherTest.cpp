// The weapon selector and its launchers in a running engine: the firing rule, ammunition and
// reload, lock-on, aiming, muzzle points, hand-over to the projectiles, and the markers drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "engine/core/Describe.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Overlay.h"
#include "engine/render/Screen.h"
#include "game/flight/Damage.h"
#include "game/flight/MoverBullet.h"
#include "game/flight/WeaponController.h"
#include "game/flight/WeaponLauncher.h"
#include "game/mission/PrefKeys.h"
#include "tests/support/TestPrefab.h"
#include "tests/support/TestWorld.h"

namespace weapon_launcher_test {
namespace {

using namespace engine;
using game::WeaponController;
using game::WeaponLauncher;
using testing_support::TestPrefab;
using testing_support::TestWorld;

// Counts the copies made of the round template: each copy wakes inside Instantiate.
class RoundProbe : public Behaviour {
public:
    void Awake() override { spawned.push_back(gameObject()); }
    // Shared by all copies and all tests, so it must be cleared before counting. Entries stay
    // after their round is destroyed: the size can be read at any time, but a pointer may be
    // followed only while its round lives.
    static inline std::vector<GameObject*> spawned;
};

// Calls a function in its Update, the way the player controls fire on each frame.
class Trigger : public Behaviour {
public:
    void Update() override {
        // Clearing held stops the fire while the component stays in place. A trigger without a
        // function does nothing, as calling an empty std::function would throw.
        if (held && pull) pull();
    }
    bool held = true;
    std::function<void()> pull;
};

std::shared_ptr<AudioClip> Clip(const std::string& name) {
    // Mono at 8000 samples a second, so 8000 * 5 samples last 5 s. That outlasts the sound test's
    // steps, and a voice once started is still active when the names are read.
    return std::make_shared<AudioClip>(name, std::vector<std::int16_t>(8000 * 5, 1000), 1, 8000);  // 5 s
}

class WeaponLauncherTest : public testing::Test {
protected:
    // The list is static and would otherwise bring the rounds of the test before into this one's
    // count.
    void SetUp() override { RoundProbe::spawned.clear(); }

    TestWorld world;
    // Declared after the world, so the template is destroyed while the world still exists.
    TestPrefab round{"Round", "Bullet", [](GameObject* o) { o->AddComponent<RoundProbe>(); }};

    // Gives a launcher that fires without a controller: OnActive is set by hand, and zero Spread
    // sends rounds straight along its forward. Fields not set here keep their defaults, and some
    // tests count on those, such as 10 rounds of ammunition.
    WeaponLauncher* MakeLauncher(const std::string& name = "Gun", GameObject* parent = nullptr) {
        GameObject* gun = GameObject::Create(name, parent ? parent->transform() : nullptr);
        auto* launcher = gun->AddComponent<WeaponLauncher>();
        launcher->Missile = round.root();
        launcher->Spread = 0;
        launcher->OnActive = true;
        return launcher;
    }
    static Trigger* HoldFire(WeaponLauncher* launcher) {
        // The trigger sits on the launcher's own object, so both go together and the captured
        // pointer is not called after the launcher is gone.
        auto* trigger = launcher->gameObject()->AddComponent<Trigger>();
        trigger->pull = [launcher] { launcher->Shoot(); };
        return trigger;
    }
    // Counts the rounds created since the list was last cleared, including those already
    // destroyed.
    static int Shots() { return static_cast<int>(RoundProbe::spawned.size()); }
    static std::vector<std::string> VoiceClips() {
        std::vector<std::string> names;
        for (const auto& voice : AudioSystem::Instance().ActiveVoices()) names.push_back(voice.clip->name());
        return names;
    }
};

// For FireRate 0.1 the gap between shots must be above 0.2 s and at most one frame more, about
// 0.217 s at 60 frames a second.
TEST_F(WeaponLauncherTest, HeldFireShootsMoreThanTwiceTheRateApart) {
    for (float rate : {0.1f, 0.05f, 0.25f}) {
        SCOPED_TRACE("FireRate " + std::to_string(rate));
        WeaponLauncher* launcher = MakeLauncher();
        launcher->FireRate = rate;
        launcher->InfinityAmmo = true;
        Trigger* trigger = HoldFire(launcher);
        std::vector<float> times;
        for (int frame = 0; frame < 180; ++frame) {
            // The list is not cleared between rates, so a shot is seen as growth within one step
            // and not as a total.
            const int before = Shots();
            world.Step();
            if (Shots() > before) times.push_back(Time::time());
            EXPECT_LE(Shots() - before, 1);
        }
        // Three times give at least two gaps; with fewer the loop below could pass without
        // checking anything. The slowest rate, 0.25, allows a shot about every half second in the
        // 3 s run.
        ASSERT_GE(times.size(), 3u);
        for (std::size_t i = 1; i < times.size(); ++i) {
            const float gap = times[i] - times[i - 1];
            EXPECT_GT(gap, 2 * rate);
            EXPECT_LE(gap, 2 * rate + world.frameDelta() + 1e-4f);  // the first frame the rule allows
        }
        trigger->held = false;
        Object::Destroy(launcher->gameObject());
        // Destroyed objects go during a step, so this one clears the old gun away before the next
        // rate is tried.
        world.Step();
    }
}

TEST_F(WeaponLauncherTest, RunningDryReloadsOverReloadTimeAndDropsTheLock) {
    WeaponLauncher* launcher = MakeLauncher();
    // Ammo is what is loaded and AmmoMax what a reload restores. Both are set so that three shots
    // run it dry and the refill is three again.
    launcher->Ammo = launcher->AmmoMax = 3;
    launcher->FireRate = 0.01f;
    launcher->ReloadTime = 1.0f;
    GameObject* bandit = GameObject::Create("Bandit");
    bandit->transform()->SetPosition(Vector3(0, 0, 50));  // ahead, in the cone: only running dry drops it
    launcher->target = bandit;
    Trigger* trigger = HoldFire(launcher);

    while (launcher->Ammo > 0) world.Step();
    EXPECT_EQ(Shots(), 3);
    trigger->held = false;
    // The last shot alone does not touch the lock. The launcher notices the empty magazine in its
    // own update, which is the next step.
    EXPECT_EQ(launcher->target.get(), bandit);
    world.Step();
    ASSERT_TRUE(launcher->Reloading);
    EXPECT_FALSE(launcher->target) << "running dry resets the lock";
    // Taken right after the step in which reloading began, so it matches the launcher's own
    // starting time.
    const float began = Time::time();

    // Higher than the fraction can ever be, so the first comparison in the loop holds.
    float lastProgress = 2.0f;
    while (launcher->Reloading) {
        EXPECT_LT(launcher->ReloadingProcess, lastProgress);
        EXPECT_GT(launcher->ReloadingProcess, 0.0f);
        lastProgress = launcher->ReloadingProcess;
        // The value counts down from 1: a quarter of a second into a reload of 1 s it is 0.75.
        EXPECT_NEAR(launcher->ReloadingProcess, 1.0f - (Time::time() - began) / launcher->ReloadTime, 1e-4f);
        // Asked for in every frame of the reload, long after the firing interval has passed, so it
        // is the reload that holds the shot back.
        launcher->Shoot();
        EXPECT_EQ(Shots(), 3) << "no shot while reloading";
        world.Step();
        // Ends the loop if the reload never finishes; it should take 1 s and at most a frame more.
        ASSERT_LT(Time::time() - began, 1.5f);
    }
    const float took = Time::time() - began;
    EXPECT_GE(took, launcher->ReloadTime - 1e-4f);
    EXPECT_LT(took, launcher->ReloadTime + world.frameDelta());
    EXPECT_EQ(launcher->Ammo, 3);
    // The first request after the reload fires at once, with no further step in between.
    launcher->Shoot();
    EXPECT_EQ(Shots(), 4);
}

TEST_F(WeaponLauncherTest, UnlimitedAmmunitionNeverReloads) {
    WeaponLauncher* launcher = MakeLauncher();
    launcher->InfinityAmmo = true;
    // Starting at zero would trigger a reload at once if unlimited ammunition did not come first.
    launcher->Ammo = 0;
    launcher->AmmoMax = 2;
    launcher->FireRate = 0.01f;
    HoldFire(launcher);
    for (int frame = 0; frame < 180; ++frame) {
        world.Step();
        ASSERT_FALSE(launcher->Reloading) << "frame " << frame;
    }
    // At 0.01 the gap must exceed 0.02 s, which is two frames of 1/60 s, so 180 frames give about
    // 90 shots. The bound of 50 leaves room for timing.
    EXPECT_GT(Shots(), 50);
    EXPECT_EQ(launcher->ReloadingProcess, 0.0f);
}

TEST_F(WeaponLauncherTest, GunAndReloadSoundsPlayOnlyWithSoundOn) {
    struct Case {
        int sound;
        std::vector<std::string> voices;
    };
    // The stored setting reads the opposite way to its name: 0 plays sounds and 1 silences them.
    const Case cases[] = {{0, {"gun", "reloading", "reloaded"}}, {1, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("Sound " + std::to_string(c.sound));
        PlayerPrefs::SetInt(game::PrefKeys::Sound, c.sound);
        WeaponLauncher* launcher = MakeLauncher();
        // A magazine of one, so a single shot both plays the gun and starts the reload.
        launcher->Ammo = launcher->AmmoMax = 1;
        launcher->ReloadTime = 0.5f;
        launcher->SoundGun = {Clip("gun")};
        launcher->SoundReloading = Clip("reloading");
        launcher->SoundReloaded = Clip("reloaded");
        world.StepSeconds(0.2);  // starts (finds or adds its audio source); FireRate has passed
        ASSERT_TRUE(launcher->audioSource);
        launcher->Shoot();
        // Covers the 0.5 s reload with time to spare, so the sound at its end has started too.
        world.StepSeconds(1.0);
        EXPECT_EQ(VoiceClips(), c.voices);
        // The magazine is full again in the silent case as well: reloading must not depend on the
        // sounds.
        EXPECT_EQ(launcher->Ammo, 1);
        Object::Destroy(launcher->gameObject());
        world.Step();
    }
}

TEST_F(WeaponLauncherTest, LocksOnAfterTimeToLockAndLosesTheTargetOutsideConeOrRange) {
    struct Case {
        const char* leave;
        Vector3 away;
    };
    // Each place breaks one condition. The first is straight ahead but 250 away; the second is
    // about 45 away, nearer than the bandit's first place, but some 63 degrees off the nose.
    const Case cases[] = {{"out of range", Vector3(0, 0, 250)}, {"out of the cone", Vector3(40, 0, 20)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leave);
        WeaponLauncher* launcher = MakeLauncher();
        launcher->Seeker = true;
        launcher->Unlock();  // the lock clock starts now
        const float start = Time::time();
        GameObject* bandit = GameObject::Create("Bandit");
        bandit->SetTag("Enemy");
        bandit->transform()->SetPosition(Vector3(0, 0, 50));

        // Steps until there is a lock or the time limit is reached, so a launcher that never locks
        // fails the assertion that follows instead of looping for ever. The returned time is that
        // of the last step.
        auto stepUntilLocked = [&](float limit) {
            while (!launcher->target && Time::time() < limit) world.Step();
            return Time::time();
        };
        const float locked = stepUntilLocked(start + 5.0f);
        ASSERT_EQ(launcher->target.get(), bandit);
        // The lock may not come early and may be late by one frame at most, since it can only be
        // taken during a step.
        EXPECT_GT(locked - start, launcher->TimeToLock - 1e-4f);
        EXPECT_LE(locked - start, launcher->TimeToLock + world.frameDelta() + 1e-4f);

        bandit->transform()->SetPosition(c.away);
        world.Step();
        EXPECT_FALSE(launcher->target);
        // Losing the target restarts the lock clock, so the second wait is measured from here and
        // must again last the full TimeToLock.
        const float lost = Time::time();

        bandit->transform()->SetPosition(Vector3(0, 0, 50));
        const float relocked = stepUntilLocked(lost + 5.0f);
        ASSERT_EQ(launcher->target.get(), bandit);
        EXPECT_GT(relocked - lost, launcher->TimeToLock - 1e-4f) << "the lock clock started again";
        EXPECT_LE(relocked - lost, launcher->TimeToLock + world.frameDelta() + 1e-4f);
        // Both must go before the next case, or its launcher would find this bandit as well.
        Object::Destroy(launcher->gameObject());
        Object::Destroy(bandit);
        world.Step();
    }
}

TEST_F(WeaponLauncherTest, TheLockClockStartsWhenATargetEntersTheCone) {
    struct Case {
        const char* how;
        bool waitingAside;  // the bandit is there all along, outside the cone
    };
    for (const Case& c : {Case{"appears after a quiet spell", false}, Case{"turns into the cone", true}}) {
        SCOPED_TRACE(c.how);
        WeaponLauncher* launcher = MakeLauncher();
        launcher->Seeker = true;
        launcher->Unlock();
        GameObject* bandit = GameObject::Create("Bandit");
        bandit->SetTag("Enemy");
        // Some 61 away and about 80 degrees off to the side.
        bandit->transform()->SetPosition(Vector3(60, 0, 10));  // in range, far off the nose
        // While inactive the bandit cannot be found by its tag, which stands for a sky without
        // targets.
        bandit->SetActive(c.waitingAside);
        // Much longer than TimeToLock. A clock that kept running from Unlock would have run out by
        // now, and the bandit would be locked the moment it came into view.
        world.StepSeconds(5.0);
        EXPECT_FALSE(launcher->target);

        bandit->SetActive(true);
        bandit->transform()->SetPosition(Vector3(0, 0, 50));
        const float entered = Time::time();
        while (!launcher->target && Time::time() < entered + 5.0f) world.Step();
        ASSERT_EQ(launcher->target.get(), bandit);
        EXPECT_GT(Time::time() - entered, launcher->TimeToLock - 1e-4f) << "locking, not locked at once";
        // Two frames of slack here, because the clock starts only once a step has seen the bandit
        // in the cone, and the lock then needs a step of its own.
        EXPECT_LE(Time::time() - entered, launcher->TimeToLock + 2 * world.frameDelta() + 1e-4f);
        Object::Destroy(launcher->gameObject());
        Object::Destroy(bandit);
        world.Step();
    }
}

TEST_F(WeaponLauncherTest, TheSearchTakesTheNearestInTheConeOfEachHuntedTag) {
    WeaponLauncher* launcher = MakeLauncher();
    launcher->Seeker = true;
    launcher->TimeToLock = 0.1f;
    launcher->TargetTag = {"Enemy"};
    auto place = [](const char* name, const char* tag, const Vector3& at) {
        GameObject* o = GameObject::Create(name);
        o->SetTag(tag);
        o->transform()->SetPosition(at);
        return o;
    };
    // Dead ahead at 150, while Near is about 5 degrees off the nose at 60. A search that ranked by
    // angle instead of distance would pick this one.
    place("Far", "Enemy", Vector3(0, 0, 150));
    GameObject* near = place("Near", "Enemy", Vector3(5, 0, 60));
    place("Wide", "Enemy", Vector3(30, 0, 20));    // nearer, but outside the cone
    place("Friend", "Player", Vector3(0, 0, 10));  // not hunted
    // Three times the shortened TimeToLock, so the lock has been taken by the time it is checked.
    world.StepSeconds(0.3);
    EXPECT_EQ(launcher->target.get(), near);
}

TEST_F(WeaponLauncherTest, TheAimingRayStopsAtWhatItHitsButNotAtOurOwnRounds) {
    struct Case {
        const char* scene;
        bool wall;
        bool ownRound;
        // Expected depth of the aim point. With nothing in the way it lies 10000 ahead; the wall
        // is centred at 30 and 2 thick, so its near face is at 30 - 1 = 29.
        float aimZ;
        const char* aimObject;  // nullptr: none
    };
    const Case cases[] = {
        {"open sky", false, false, 10000.0f, nullptr},
        {"a wall ahead", true, false, 29.0f, "Wall"},
        {"then a round of ours before the wall", true, true, 29.0f, "Wall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        std::vector<GameObject*> made;
        WeaponLauncher* launcher = MakeLauncher();
        made.push_back(launcher->gameObject());
        if (c.wall) {
            GameObject* wall = GameObject::Create("Wall");
            made.push_back(wall);
            wall->transform()->SetPosition(Vector3(0, 0, 30));
            wall->AddComponent<BoxCollider>()->size = Vector3(10, 10, 2);
        }
        world.Step(5);
        // Added once the launcher is already aiming at the wall. The round's near face is at 10 -
        // 0.5 = 9.5, which is where the aim would jump to if the Bullet tag did not make the ray
        // pass through it.
        if (c.ownRound) {
            GameObject* ours = GameObject::Create("OurRound");
            made.push_back(ours);
            ours->SetTag("Bullet");
            ours->transform()->SetPosition(Vector3(0, 0, 10));
            ours->AddComponent<BoxCollider>()->size = Vector3(1, 1, 1);
        }
        world.Step(5);
        EXPECT_NEAR(launcher->AimPoint.z, c.aimZ, 1e-2f);
        EXPECT_NEAR(launcher->AimPoint.x, 0.0f, 1e-3f);
        // SCOPED_TRACE names the row, but a null name must still be kept away from the comparison,
        // which would read it as a string.
        if (c.aimObject) {
            ASSERT_TRUE(launcher->AimObject);
            EXPECT_EQ(launcher->AimObject->name(), c.aimObject);
        } else {
            EXPECT_FALSE(launcher->AimObject);
        }
        // A wall left standing would also stop the ray of the next case.
        for (GameObject* o : made) Object::Destroy(o);
        world.Step();
    }
}

TEST_F(WeaponLauncherTest, ShotsLeaveFromTheMuzzlePointsInTurnOrFromTheLauncher) {
    struct Case {
        const char* points;
        std::vector<Vector3> outers;
        // World positions: the launcher at (0, 2, 0) plus the point's local offset. Two points
        // take turns, so the third round appears at the first point again.
        std::vector<Vector3> shots;        // where the three rounds appear
        // Recorded apart from the round's place, because the two differ with two points: the first
        // round appears at Outer0 while its flash hangs on Outer1, the next in turn.
        std::vector<std::string> flashOn;  // what each shot's muzzle flash hangs on
    };
    const Vector3 gunAt(0, 2, 0);
    const Case cases[] = {
        {"none", {}, {gunAt, gunAt, gunAt}, {"Gun", "Gun", "Gun"}},
        {"two",
         {Vector3(1, 0, 0), Vector3(-1, 0, 0)},
         {Vector3(1, 2, 0), Vector3(-1, 2, 0), Vector3(1, 2, 0)},
         {"Outer1", "Outer0", "Outer1"}},
    };
    TestPrefab flash{"Flash", "Untagged"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        // The rounds are read by index from 0 below, so each case needs an empty list.
        RoundProbe::spawned.clear();
        WeaponLauncher* launcher = MakeLauncher();
        launcher->transform()->SetPosition(gunAt);
        launcher->Muzzle = flash.root();
        launcher->MuzzleLifeTime = 0.5f;
        launcher->FireRate = 0.01f;
        launcher->InfinityAmmo = true;
        for (std::size_t i = 0; i < c.outers.size(); ++i) {
            GameObject* outer = GameObject::Create("Outer" + std::to_string(i), launcher->transform());
            outer->transform()->SetLocalPosition(c.outers[i]);
            launcher->MissileOuter.emplace_back(outer->transform());
        }
        world.StepSeconds(0.1);  // past the first FireRate
        std::vector<std::string> flashParents;
        for (int shot = 0; shot < 3; ++shot) {
            launcher->Shoot();
            GameObject* newest = nullptr;
            // Walks the launcher's whole tree, because a flash may hang on the launcher itself or
            // on one of its points. It is a std::function and not auto because the lambda calls
            // itself by name.
            std::function<void(Transform*)> look = [&](Transform* t) {
                if (t->gameObject()->name() == "Flash") newest = t->gameObject();
                for (Transform* child : t->children()) look(child);
            };
            look(launcher->transform());
            ASSERT_NE(newest, nullptr);
            flashParents.push_back(newest->transform()->parent()->gameObject()->name());
            // Flashes live 0.5 s and shots come 0.1 s apart, so older ones are still there at the
            // next search. The new name hides this one from it.
            newest->SetName("Flash (shown)");
            world.StepSeconds(0.1);
        }
        ASSERT_EQ(Shots(), 3);
        for (int i = 0; i < 3; ++i) {
            const Vector3 at = RoundProbe::spawned[static_cast<std::size_t>(i)]->transform()->position();
            EXPECT_NEAR(Vector3::Distance(at, c.shots[static_cast<std::size_t>(i)]), 0.0f, 1e-4f) << "shot " << i;
            const Vector3 forward = RoundProbe::spawned[static_cast<std::size_t>(i)]->transform()->forward();
            // Two unit vectors with a dot product of 1 point the same way, so the rounds face
            // where the launcher does.
            EXPECT_NEAR(Vector3::Dot(forward, launcher->transform()->forward()), 1.0f, 1e-5f);
        }
        EXPECT_EQ(flashParents, c.flashOn);
        // Longer than MuzzleLifeTime, so the flash of the last shot is due to be gone as well.
        world.StepSeconds(0.6);
        EXPECT_EQ(GameObject::Find("Flash (shown)"), nullptr) << "flashes go after MuzzleLifeTime";
        Object::Destroy(launcher->gameObject());
        world.Step();
    }
}

TEST_F(WeaponLauncherTest, CasesFlyOutFromTheirPointsAndGoAfterTheirLifeTime) {
    TestPrefab shell{"Case", "Untagged", [](GameObject* o) { o->AddComponent<Rigidbody>()->useGravity = false; }};
    WeaponLauncher* launcher = MakeLauncher();
    // No waiting between shots: each of the two steps below can fire one.
    launcher->FireRate = 0;
    launcher->Shell = shell.root();
    launcher->ShellLifeTime = 0.5f;
    launcher->ShellOutForce = 50;  // 1 kg: 1 m/s per 0.02 s step
    for (const Vector3& at : {Vector3(1, 0, 0), Vector3(-1, 0, 0)}) {
        GameObject* outer = GameObject::Create("Outer", launcher->transform());
        outer->transform()->SetLocalPosition(at);
        launcher->MissileOuter.emplace_back(outer->transform());
    }
    // One ejection port for two muzzle points: it serves both.
    GameObject* port = GameObject::Create("Port", launcher->transform());
    port->transform()->SetLocalPosition(Vector3(0, 1, 0));
    // Turned sideways, so a push along the port's forward shows up as x velocity, which the
    // launcher's own forward along z would not give.
    port->transform()->SetForward(Vector3(1, 0, 0));
    launcher->ShellOuter.emplace_back(port->transform());
    world.Step();
    for (int shot = 0; shot < 2; ++shot) {
        launcher->Shoot();
        world.Step();
    }
    std::vector<Rigidbody*> cases;
    // The rounds carry no rigid body in this test, so each body found is an ejected case.
    for (Rigidbody* body : Object::FindObjectsOfType<Rigidbody>()) cases.push_back(body);
    ASSERT_EQ(cases.size(), 2u);
    // Gives the physics time for the step that applies the push: 50 N on 1 kg for 0.02 s makes 1
    // m/s. With gravity off nothing changes it afterwards.
    world.StepSeconds(0.1);
    for (Rigidbody* body : cases) {
        EXPECT_NEAR(body->velocity().x, 1.0f, 1e-3f) << "pushed along the port's forward";
        // The height of the port, one above the launcher. The muzzle points lie at height 0, so a
        // case that left from one of them would fail here.
        EXPECT_NEAR(body->position().y, 1.0f, 1e-3f);
    }
    // With the 0.1 s before it, this takes both cases past their 0.5 s lifetime.
    world.StepSeconds(0.5);
    EXPECT_TRUE(Object::FindObjectsOfType<Rigidbody>().empty());
}

TEST_F(WeaponLauncherTest, EachShotSpinsTheBarrelWhichThenRunsDown) {
    WeaponLauncher* launcher = MakeLauncher();
    launcher->FireRate = 0;
    GameObject* barrel = GameObject::Create("Barrel", launcher->transform());
    launcher->TorqueObject = barrel;
    launcher->TorqueSpeedAxis = Vector3(0, 0, 600);
    // Without a shot the speed must stay at zero however long the launcher runs.
    world.Step(10);
    EXPECT_EQ(barrel->transform()->localRotation(), Quaternion::identity) << "still until it fires";
    launcher->Shoot();
    float turned = 0;
    std::vector<float> perFrame;
    for (int frame = 0; frame < 240; ++frame) {
        const Quaternion before = barrel->transform()->localRotation();
        world.Step();
        // The angle between two successive frames, so each entry is one frame's turn, and the sum
        // can pass 180 degrees where a comparison of start and end could not.
        perFrame.push_back(Quaternion::Angle(before, barrel->transform()->localRotation()));
        turned += perFrame.back();
    }
    // TorqueSpeedAxis is in degrees per second: 600 at 60 frames a second is 10 degrees in the
    // first frame.
    EXPECT_NEAR(perFrame[0], 600.0f / 60.0f, 1e-2f);
    // One second after the shot the turn per frame must be below 5 degrees, and at the end of the
    // 4 s run below half a degree.
    EXPECT_LT(perFrame[60], perFrame[0] / 2) << "it slows";
    EXPECT_LT(perFrame.back(), perFrame[0] * 0.05f) << "and runs down";
    // A turn about z alone keeps the x axis in the xy plane, so any z part would reveal a tilt.
    const Vector3 axis = barrel->transform()->localRotation() * Vector3::right;
    EXPECT_NEAR(axis.z, 0.0f, 1e-4f) << "about its own z axis";
    EXPECT_GT(turned, 100.0f);
}

TEST_F(WeaponLauncherTest, RoundsCarryTheOwnerTheLockAndTheHuntedTags) {
    // This round has the two components that take the hand-over, in place of the fixture's bare
    // one. The probe stays on so that the test can find the copy.
    TestPrefab bullet{"Shell", "Bullet", [](GameObject* o) {
                          o->AddComponent<RoundProbe>();
                          o->AddComponent<game::MoverBullet>()->Lifetime = 5;
                          o->AddComponent<game::Damage>();
                      }};
    GameObject* jet = GameObject::Create("Jet");
    WeaponLauncher* launcher = MakeLauncher("Gun", jet);
    launcher->Missile = bullet.root();
    launcher->TargetTag = {"Player", "Enemy"};
    GameObject* bandit = GameObject::Create("Bandit");
    launcher->FireRate = 0;
    world.Step();  // starts: the owner becomes the root
    EXPECT_EQ(launcher->Owner.get(), jet);
    // Set after the step and followed at once by the shot, so the launcher's own update has no
    // chance to drop the lock in between.
    launcher->target = bandit;
    launcher->Shoot();
    ASSERT_EQ(Shots(), 1);
    GameObject* shot = RoundProbe::spawned[0];
    // Read with no step after the shot: the values must be in place when Shoot returns, before the
    // round has its first update.
    auto* damage = shot->GetComponent<game::Damage>();
    auto* mover = shot->GetComponent<game::MoverBullet>();
    EXPECT_EQ(damage->Owner.get(), jet);
    EXPECT_EQ(damage->TargetTag, launcher->TargetTag);
    EXPECT_EQ(mover->Owner.get(), jet);
    EXPECT_EQ(mover->Target.get(), bandit);
    EXPECT_EQ(mover->TargetTag, launcher->TargetTag);
}

TEST_F(WeaponLauncherTest, AFiredBodyTakesTheShootersVelocityPlusItsPush) {
    TestPrefab slug{"Slug", "Bullet", [](GameObject* o) {
                        o->AddComponent<RoundProbe>();
                        o->AddComponent<Rigidbody>()->useGravity = false;
                        o->AddComponent<BoxCollider>()->size = Vector3(0.2f, 0.2f, 0.2f);
                    }};
    GameObject* jet = GameObject::Create("Jet");
    auto* jetBody = jet->AddComponent<Rigidbody>();
    jetBody->useGravity = false;
    // Gravity is off for the jet and for the slug, so the changes in speed below come from the
    // shot alone.
    jetBody->SetVelocity(Vector3(0, 0, 100));
    WeaponLauncher* launcher = MakeLauncher("Gun", jet);
    launcher->transform()->SetLocalPosition(Vector3(0, -3, 0));
    launcher->Missile = slug.root();
    launcher->RigidbodyProjectile = true;
    launcher->ForceShoot = 50;  // 1 kg: 1 m/s more per 0.02 s step
    launcher->FireRate = 0;
    world.Step();
    launcher->Shoot();
    ASSERT_EQ(Shots(), 1);
    auto* body = RoundProbe::spawned[0]->GetComponent<Rigidbody>();
    // No physics step has run since the shot, so the push has not acted yet and just the inherited
    // velocity is there.
    EXPECT_NEAR(body->velocity().z, 100.0f, 1e-3f) << "the shooter's velocity at once";
    world.StepSeconds(0.2);
    // 50 N on 1 kg for one step of 0.02 s adds 1 m/s. The 0.2 s hold about ten steps, so a force
    // kept on would have reached about 110.
    EXPECT_NEAR(body->velocity().z, 101.0f, 1e-2f) << "and one step of the push";
    EXPECT_NEAR(body->velocity().x, 0.0f, 1e-3f);
}

TEST_F(WeaponLauncherTest, TheControllerCollectsSwitchesWrapsAndFiresTheCurrentWeapon) {
    GameObject* jet = GameObject::Create("Jet");
    std::vector<WeaponLauncher*> launchers;
    for (const char* name : {"Cannon", "Rockets", "Bombs"}) launchers.push_back(MakeLauncher(name, jet));
    for (WeaponLauncher* l : launchers) l->FireRate = 0.0f;
    // Switched off before the controller is added, since the controller gathers its weapons as it
    // wakes.
    MakeLauncher("Spare", jet)->gameObject()->SetActive(false);  // not one of its weapons
    auto* controller = jet->AddComponent<WeaponController>();
    ASSERT_EQ(controller->WeaponLists.size(), 3u);
    // The order is that in which the guns were created below the jet; CurrentWeapon indexes this
    // list.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(controller->WeaponLists[i].get(), launchers[i]);
    // Set after the controller has woken, so the launchers can only learn of it in the following
    // step.
    controller->TargetTag = {"Player"};
    controller->ShowCrosshair = true;
    world.Step();
    for (WeaponLauncher* l : launchers) {
        EXPECT_EQ(l->TargetTag, std::vector<std::string>{"Player"}) << l->name();
        EXPECT_TRUE(l->ShowCrosshair) << l->name();
    }
    // The bools add up as numbers: a sum of 1 means exactly one weapon is active.
    EXPECT_EQ(launchers[0]->OnActive + launchers[1]->OnActive + launchers[2]->OnActive, 1);
    EXPECT_TRUE(launchers[0]->OnActive);

    // CurrentWeapon starts at 0, so four switches pass through 1 and 2, wrap to 0 and reach 1
    // again.
    const int order[] = {1, 2, 0, 1};
    for (int expected : order) {
        controller->SwitchWeapon();
        EXPECT_EQ(controller->CurrentWeapon, expected);
        // SwitchWeapon changes the index at once, but the launchers' OnActive follows in the
        // controller's next update.
        world.Step();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(launchers[static_cast<std::size_t>(i)]->OnActive, i == expected);
    }

    // Selects weapon 2 and fires it in the same call, without waiting for a step to make it
    // active. It goes from 10 rounds to 9, and weapon 1 keeps its 10.
    controller->LaunchWeapon(2);
    EXPECT_EQ(controller->CurrentWeapon, 2);
    EXPECT_EQ(launchers[2]->Ammo, 9);
    EXPECT_EQ(launchers[1]->Ammo, 10);
    // Time has to pass between two shots of the same launcher, even with a FireRate of 0.
    world.Step();
    // Without an index it fires the current weapon, still number 2 from the call above.
    controller->LaunchWeapon();
    EXPECT_EQ(launchers[2]->Ammo, 8);
}

TEST_F(WeaponLauncherTest, AnIndexOutsideTheListOrAnEmptyEntryGivesNoWeapon) {
    GameObject* jet = GameObject::Create("Jet");
    WeaponLauncher* only = MakeLauncher("Cannon", jet);
    only->FireRate = 0;
    auto* controller = jet->AddComponent<WeaponController>();
    // The list now has the cannon at 0 and an empty entry at 1, so index 2 is the first one past
    // the end.
    controller->WeaponLists.emplace_back(nullptr);
    world.Step();
    struct Case {
        int index;
        bool found;
    };
    const Case cases[] = {{0, true}, {1, false}, {2, false}, {100, false}, {-1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index));
        // Written straight into the field, as a scene file could do, so the controller must check
        // it whenever it looks up the weapon.
        controller->CurrentWeapon = c.index;
        EXPECT_EQ(controller->GetCurrentWeapon(), c.found ? only : nullptr);
        const int ammo = only->Ammo;
        // Lets time pass since the shot of an earlier case, so an unchanged count means that no
        // weapon was found and not that the gun was waiting.
        world.Step();
        controller->LaunchWeapon();
        EXPECT_EQ(only->Ammo, c.found ? ammo - 1 : ammo);
    }
    // Removes what the cases above may have logged, so the comparison below sees the lines of this
    // loop alone.
    world.log().Clear();
    // An AI pilot asks every frame it aims: one line for the object, not one per frame.
    auto* unarmed = GameObject::Create("Flak")->AddComponent<WeaponController>();
    for (int frame = 0; frame < 60; ++frame) {
        controller->LaunchWeapon(7);
        unarmed->LaunchWeapon(0);
        world.Step();
    }
    // 120 failed calls leave two lines, one for each object. The "of 2" counts the empty entry
    // too, and Flak has no launcher below it, hence "of 0".
    EXPECT_EQ(world.log().Lines(), (std::vector<std::string>{"WeaponController on 'Jet': no weapon at index 7 of 2",
                                                             "WeaponController on 'Flak': no weapon at index 0 of 0"}));
    EXPECT_EQ(controller->GetCurrentWeapon(), nullptr);
}

TEST_F(WeaponLauncherTest, OnlyTheOwningPeerDrivesAnAircraftsWeapons) {
    struct Case {
        int owner;
        bool driven;
    };
    const Case cases[] = {{1, true}, {2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("owner peer " + std::to_string(c.owner));
        // The local side is peer 1, so the jet is ours in the first case and another peer's in the
        // second.
        RecordingNetworkSession session(1);
        GameObject* jet = GameObject::Create("Jet");
        jet->AddComponent<NetworkView>()->ownerPeer = c.owner;
        std::vector<WeaponLauncher*> launchers;
        for (const char* name : {"Cannon", "Rockets"}) {
            GameObject* gun = GameObject::Create(name, jet->transform());
            launchers.push_back(gun->AddComponent<WeaponLauncher>());
        }
        auto* controller = jet->AddComponent<WeaponController>();
        controller->CurrentWeapon = 1;
        // Deliberately at odds with CurrentWeapon. A controller that drives the jet swaps the two
        // flags in one step; one that does not leaves them as they were set, so both outcomes can
        // be told apart.
        launchers[0]->OnActive = true;
        world.Step();
        EXPECT_EQ(launchers[0]->OnActive, !c.driven);
        EXPECT_EQ(launchers[1]->OnActive, c.driven);
        // The jet goes before the session does, which ends with this pass of the loop.
        Object::Destroy(jet);
        world.Step();
    }
}

// The quads the overlay holds for one texture: their centres.
std::vector<Vector2> QuadCentres(const Texture* texture) {
    std::vector<Vector2> centres;
    const DrawList2D& list = Overlay::List();
    for (const DrawCommand2D& command : list.commands()) {
        if (command.texture != texture) continue;
        // Each quad takes six indices. The bound i + 6 keeps the inner loop within this command's
        // own range.
        for (std::uint32_t i = command.firstIndex; i + 6 <= command.firstIndex + command.indexCount; i += 6) {
            // The box starts inside out, so the first corner replaces both limits whatever its
            // position.
            Vector2 lo(1e9f, 1e9f), hi(-1e9f, -1e9f);
            for (std::uint32_t k = i; k < i + 6; ++k) {
                const Vector2 p = list.vertices()[list.indices()[k]].position;
                lo = Vector2(std::min(lo.x, p.x), std::min(lo.y, p.y));
                hi = Vector2(std::max(hi.x, p.x), std::max(hi.y, p.y));
            }
            // The middle of the box around the corners, which needs no assumption about the order
            // in which they are stored.
            centres.emplace_back((lo.x + hi.x) / 2, (lo.y + hi.y) / 2);
        }
    }
    return centres;
}

TEST_F(WeaponLauncherTest, DrawsTheCrosshairAndTheLockOnMarkersWhereTheCameraSeesThem) {
    GameObject* eye = GameObject::Create("Main Camera");
    // The launcher is given no camera by the test; it is this one that it must end up with in
    // CurrentCamera.
    eye->SetTag("MainCamera");
    auto* camera = eye->AddComponent<Camera>();
    WeaponLauncher* launcher = MakeLauncher();
    launcher->Seeker = true;
    launcher->ShowCrosshair = true;
    launcher->TimeToLock = 0.5f;
    auto crosshair = std::make_shared<Texture>(32, 32);
    auto locking = std::make_shared<Texture>(16, 16);
    auto locked = std::make_shared<Texture>(24, 24);
    launcher->CrosshairTexture = crosshair;
    launcher->TargetLockOnTexture = locking;
    launcher->TargetLockedTexture = locked;
    auto place = [](const char* name, const Vector3& at) {
        GameObject* o = GameObject::Create(name);
        o->SetTag("Enemy");
        o->transform()->SetPosition(at);
        return o;
    };
    // Distance 50 against about 61 for the wingman, so the bandit is the one to be locked.
    GameObject* bandit = place("Bandit", Vector3(0, 0, 50));
    GameObject* wingman = place("Wingman", Vector3(10, 0, 60));
    place("Behind", Vector3(0, 0, -50));

    // Well past the 0.5 s TimeToLock, and long enough for the crosshair, which trails the aim, to
    // settle.
    world.StepSeconds(2.0);
    EXPECT_EQ(launcher->CurrentCamera.get(), camera);
    ASSERT_EQ(launcher->target.get(), bandit);
    const float h = static_cast<float>(Screen::height());
    // Screen points count y from the bottom and the overlay from the top. With a height of 720 a
    // point at y = 500 is drawn at 220.
    auto flipped = [&](const GameObject* o) {
        const Vector3 s = camera->WorldToScreenPoint(o->transform()->position());
        return Vector2(s.x, h - s.y);
    };
    const auto lockedAt = QuadCentres(locked.get());
    ASSERT_EQ(lockedAt.size(), 1u);
    EXPECT_NEAR(lockedAt[0].x, flipped(bandit).x, 1e-2f);
    EXPECT_NEAR(lockedAt[0].y, flipped(bandit).y, 1e-2f);
    const auto lockingAt = QuadCentres(locking.get());
    // The locked bandit keeps its lock-on marker as well, so the two here are the bandit's and
    // then the wingman's.
    ASSERT_EQ(lockingAt.size(), 2u) << "both in the cone; the one behind is not drawn";
    EXPECT_NEAR(lockingAt[1].x, flipped(wingman).x, 1e-2f);

    // Open sky: the aim is far ahead, at the middle of the screen; the crosshair has caught up.
    const auto crosshairAt = QuadCentres(crosshair.get());
    ASSERT_EQ(crosshairAt.size(), 1u);
    EXPECT_NEAR(crosshairAt[0].x, static_cast<float>(Screen::width()) / 2, 0.5f);
    EXPECT_NEAR(crosshairAt[0].y, h / 2, 0.5f);

    // The lock itself may remain; being inactive must be enough to stop the drawing.
    launcher->OnActive = false;
    world.Step();
    EXPECT_TRUE(QuadCentres(crosshair.get()).empty()) << "only the current weapon draws";
    EXPECT_TRUE(QuadCentres(locked.get()).empty());
}

TEST_F(WeaponLauncherTest, ReadsFromASceneFileByItsFieldNames) {
    const TypeInfoBase* launcher = TypeRegistry::Instance().Find("WeaponLauncher");
    const TypeInfoBase* controller = TypeRegistry::Instance().Find("WeaponController");
    ASSERT_NE(launcher, nullptr);
    ASSERT_NE(controller, nullptr);
    std::vector<std::string> names;
    // Names are collected in the order of registration and compared as a whole, so a field that is
    // added, dropped, renamed or moved must be changed in the expected list too. Case matters:
    // Target and target are two separate fields.
    for (const FieldInfo& f : launcher->fields()) names.push_back(f.name);
    const std::vector<std::string> expected{"Owner",
                                            "Target",
                                            "TargetTag",
                                            "RigidbodyProjectile",
                                            "TorqueSpeedAxis",
                                            "TorqueObject",
                                            "OnActive",
                                            "Icon",
                                            "MissileOuter",
                                            "Missile",
                                            "FireRate",
                                            "Spread",
                                            "ForceShoot",
                                            "NumBullet",
                                            "Ammo",
                                            "AmmoMax",
                                            "InfinityAmmo",
                                            "ReloadTime",
                                            "ShowHUD",
                                            "MaxAimRange",
                                            "ShowCrosshair",
                                            "CrosshairTexture",
                                            "TargetLockOnTexture",
                                            "TargetLockedTexture",
                                            "DistanceLock",
                                            "TimeToLock",
                                            "AimDirection",
                                            "Seeker",
                                            "Shell",
                                            "ShellLifeTime",
                                            "ShellOuter",
                                            "ShellOutForce",
                                            "Muzzle",
                                            "MuzzleLifeTime",
                                            "SoundGun",
                                            "SoundReloading",
                                            "SoundReloaded",
                                            "target",
                                            "audioSource",
                                            "Reloading",
                                            "ReloadingProcess",
                                            "AimPoint",
                                            "AimObject",
                                            "CurrentCamera"};
    EXPECT_EQ(names, expected);
    names.clear();
    for (const FieldInfo& f : controller->fields()) names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"TargetTag", "WeaponLists", "CurrentWeapon", "ShowCrosshair", "view"}));
    // These are looked up by their text, so renaming one breaks its callers at run time and not
    // when the code is built.
    for (const char* method : {"LaunchWeapon", "LaunchWeaponIndex", "SwitchWeapon"}) {
        EXPECT_NE(controller->FindMethod(std::string_view(method)), nullptr) << method;
    }
    for (const char* method : {"Shoot", "Unlock"}) {
        EXPECT_NE(launcher->FindMethod(std::string_view(method)), nullptr) << method;
    }
}

}  // namespace
}  // namespace weapon_launcher_test
