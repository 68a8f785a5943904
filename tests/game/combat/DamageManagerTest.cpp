// Hit points, fire, death and what stays of carriers and bunkers.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/render/ParticleSystem.h"
#include "game/mission/PrefKeys.h"
#include "tests/game/combat/CombatFixture.h"

namespace combat_test {
namespace {

using game::PrefKeys::Sound;

// Tests that need the starting points call Started rather than Target, since hpMax is not taken
// from HP until a Step has run.
class DamageManagerTest : public CombatTest {
protected:
    // A target whose start-up has run (HPmax taken from HP), with a smoke-and-fire system on it.
    DamageManager* Started(const std::string& name, int hp) {
        DamageManager* dm = Target(name, hp);
        // The particle system is attached before the Step, so start-up already finds it and can
        // stop it.
        dm->OnFireParticle = dm->gameObject()->AddComponent<ParticleSystem>();
        world.Step();
        return dm;
    }
    static int CountNamed(const std::string& name) {
        int n = 0;
        // Entries in the world's object list can be null, so each one is checked before its name
        // is read.
        for (const auto& o : Engine::Current().world().objects()) n += (o && o->name() == name) ? 1 : 0;
        return n;
    }
};

// The limit comes from the points at start, halved and truncated, and fire needs HP strictly below
// it. With 5 points the limit is 2: a hit of 3 leaves 2 and no fire, a hit of 4 leaves 1 and
// burns.
TEST_F(DamageManagerTest, FireStartsBelowHalfTheStartingPointsTruncatedInSinglePrecision) {
    struct Case {
        int hpMax;
        int damage;
        bool burning;
    };
    const Case cases[] = {
        {100, 50, false},  // 50 is not below 50
        {100, 51, true},   // 49
        {5, 3, false},     // 2 is not below trunc(2.5) = 2
        {5, 4, true},      // 1
        {1, 1, false},     // 0 is not below trunc(0.5) = 0, though it kills
        {1, 2, true},      // -1
        {7, 4, false},     // 3 is not below trunc(3.5) = 3
    };
    for (const Case& c : cases) {
        DamageManager* dm = Started("Jet", c.hpMax);
        ASSERT_FALSE(dm->OnFireParticle->isEmitting()) << "stopped at start";
        EXPECT_EQ(dm->hpMax(), c.hpMax);
        dm->ApplyDamage({c.damage, nullptr});
        EXPECT_EQ(dm->OnFireParticle->isEmitting(), c.burning) << c.hpMax << " - " << c.damage;
        Object::Destroy(dm->gameObject());
        // Destruction takes effect with the Step, so the next case begins without the old jet.
        world.Step();
    }
}

TEST_F(DamageManagerTest, AnObjectDiesOnceWhetherLeftAtZeroOrBelow) {
    struct Case {
        int lastDamage;  // the killing hit, from 40 left
        int hpAfter;
    };
    // From 100 points the first hit of 60 leaves 40. The last hit then leaves exactly 0 in one
    // case and 40 - 140 = -100 in the other, and both must give one death.
    for (const Case& c : {Case{40, 0}, Case{140, -100}}) {
        GameObject* shooter = GameObject::Create("Hawk");
        DamageManager* dm = Started("Bandit", 100);
        // The reference turns false once the object is gone, while dm would dangle, so after the
        // Step only this is looked at.
        const Ref<GameObject> bandit(dm->gameObject());
        // Clearing drops what start-up logged, so the whole log can be compared with the two
        // expected lines.
        world.log().Clear();

        dm->ApplyDamage({60, shooter});
        EXPECT_EQ(dm->HP, 40);
        EXPECT_TRUE(Deaths(dm).empty());
        EXPECT_FALSE(dm->isDead());
        dm->ApplyDamage({c.lastDamage, shooter});
        // A hit on a dead object must change nothing: no points taken, no log line and no second
        // death message, which the exact comparisons below would all show.
        dm->ApplyDamage({100, shooter});  // the same frame: the object is already dead
        dm->ApplyDamage({100, shooter});
        EXPECT_EQ(dm->HP, c.hpAfter);
        EXPECT_TRUE(dm->isDead());
        EXPECT_EQ(Deaths(dm), (std::vector<std::string>{"Hawk"})) << c.hpAfter;
        EXPECT_EQ(world.log().Lines(),
                  (std::vector<std::string>{"Bandit HP -> 40", "Bandit HP -> " + std::to_string(c.hpAfter)}));
        world.Step();
        EXPECT_FALSE(bandit) << "removed at the end of the frame";
    }
}

TEST_F(DamageManagerTest, PointsAreNotClampedAndAZeroStartDiesAtTheFirstHit) {
    DamageManager* healed = Started("Healed", 50);
    // Negative damage heals: 50 - (-30) = 80, which is above the starting 50 and is not cut back
    // to it.
    healed->ApplyDamage({-30, nullptr});
    EXPECT_EQ(healed->HP, 80);
    EXPECT_TRUE(Deaths(healed).empty());

    // Starting at 0 does not count as dead. Had it done so, the hit would have been ignored and HP
    // would still be 0 instead of -1.
    DamageManager* fragile = Started("Fragile", 0);
    fragile->ApplyDamage({1, nullptr});
    EXPECT_EQ(fragile->HP, -1);
    EXPECT_EQ(Deaths(fragile), (std::vector<std::string>{""})) << "an empty owner is an empty killer";
}

TEST_F(DamageManagerTest, AHitSoundPlaysOnlyWithClipsAndSoundOn) {
    struct Case {
        bool clips;
        int sound;
        int oneShots;
    };
    // The stored sound setting is inverted: 0 means on and 1 means off. A target without clips
    // stays silent even with sound on.
    const Case cases[] = {{true, 0, 1}, {true, 1, 0}, {false, 0, 0}};
    // 4410 mono samples at 44100 Hz last 0.1 s, and 30 frames of 0.02 s give 0.6 s, enough for the
    // sound object to remove itself before the next case counts again.
    const auto clip = std::make_shared<AudioClip>("bang", std::vector<std::int16_t>(4410, 1000), 1, 44100);
    for (const Case& c : cases) {
        PlayerPrefs::SetInt(Sound, c.sound);
        DamageManager* dm = Started("Jet", 100);
        // Both entries are the same clip, so the length is the same whichever one is played.
        if (c.clips) dm->HitSound = {clip, clip};
        dm->ApplyDamage({10, nullptr});
        EXPECT_EQ(dm->HP, 90) << "the damage applies either way";
        EXPECT_EQ(CountNamed("One shot audio"), c.oneShots) << c.clips << " " << c.sound;
        Object::Destroy(dm->gameObject());
        world.Step(30);  // the tenth of a second of sound plays out
        ASSERT_EQ(CountNamed("One shot audio"), 0);
    }
}

TEST_F(DamageManagerTest, WhatStaysOfACarrierOrABunker) {
    using M = MissionInfo::Mission;
    struct Case {
        M kind;
        const char* name;
        bool arrowOn;
        bool stays;
        int bunkersCounted;
    };
    // In these cases a carrier stays as a ruin except in Invasion, while a bunker stays, and is
    // counted, in Invasion with its arrow on. The name must match in case too: "bunker" is removed
    // like any other target.
    const Case cases[] = {
        {M::FreeRoam, "Carrier", true, true, 0},  {M::ModernDay, "Carrier", true, true, 0},
        {M::Invasion, "Carrier", true, false, 0}, {M::Invasion, "Bunker", true, true, 1},
        {M::Invasion, "Bunker", false, false, 0}, {M::ModernCity, "Bunker", true, false, 0},
        {M::Invasion, "bunker", true, false, 0},  {M::Invasion, "Tower", true, false, 0},
    };
    for (const Case& c : cases) {
        mission->mission = c.kind;
        mission->BunkerDestoryCount = 0;
        DamageManager* dm = Started(c.name, 100);
        // The ruin is an inactive child of the target. It is switched on when the target stays and
        // goes with its parent when the target is removed.
        GameObject* ruin = GameObject::Create("Ruin", dm->transform());
        ruin->SetActive(false);
        GameObject* gun = GameObject::Create("Gun");
        GameObject* arrow = GameObject::Create("Arrow");
        arrow->SetActive(c.arrowOn);
        // The list holds an empty entry on purpose: switching the guns off has to step over it.
        dm->BunkerGuns = {gun, nullptr};
        dm->Arrow = arrow;
        const Ref<GameObject> object(dm->gameObject());

        dm->ApplyDamage({150, nullptr});
        world.Step();
        const std::string what = std::string(c.name) + " in kind " + std::to_string(static_cast<int>(c.kind));
        // This stops the test on a mismatch, because the checks below read dm and the ruin, which
        // no longer exist if the target was removed.
        ASSERT_EQ(static_cast<bool>(object), c.stays) << what;
        EXPECT_EQ(mission->BunkerDestoryCount, c.bunkersCounted) << what;
        if (c.stays) {
            EXPECT_TRUE(ruin->activeSelf()) << what;
            EXPECT_EQ(dm->HP, -50) << what;
        }
        if (c.bunkersCounted) {
            EXPECT_FALSE(gun->activeSelf()) << what;
            EXPECT_FALSE(arrow->activeSelf()) << what;
        } else {
            EXPECT_TRUE(gun->activeSelf()) << what;
        }
        if (object) Object::Destroy(object.get());
        // The gun and the arrow are objects of their own, not children of the target, so they
        // outlive it and need their own clean-up.
        Object::Destroy(gun);
        Object::Destroy(arrow);
        world.Step();
    }
}

TEST_F(DamageManagerTest, FiveInvasionBunkersCountFiveAndADestroyedBunkerTakesNoMoreHits) {
    mission->mission = MissionInfo::Mission::Invasion;
    std::vector<DamageManager*> bunkers;
    for (int i = 0; i < 5; ++i) {
        DamageManager* dm = Started("Bunker", 100);
        GameObject::Create("Ruin", dm->transform())->SetActive(false);
        dm->Arrow = GameObject::Create("Arrow");
        bunkers.push_back(dm);
    }
    // All five die in the same frame, each left at exactly 0, and each must still be counted.
    for (DamageManager* dm : bunkers) dm->ApplyDamage({100, nullptr});
    world.Step();
    EXPECT_EQ(mission->BunkerDestoryCount, 5);

    // Left at 0 with its arrow off: a destroyed bunker takes no more hits and stays, counted once.
    const Ref<GameObject> first(bunkers.front()->gameObject());
    ASSERT_TRUE(first);
    world.log().Clear();
    // The first death switched the arrow off, and a bunker that dies with its arrow off is
    // removed, as the table above shows. That it stays here means the death did not run a second
    // time.
    bunkers.front()->ApplyDamage({1, nullptr});
    world.Step();
    EXPECT_TRUE(first);
    EXPECT_EQ(bunkers.front()->HP, 0);
    EXPECT_EQ(Deaths(bunkers.front()).size(), 1u);
    EXPECT_TRUE(world.log().Lines().empty());
    EXPECT_EQ(mission->BunkerDestoryCount, 5);
}

TEST_F(DamageManagerTest, TheWreckIsThrownWithTheAircraftsVelocity) {
    GameObject* wreck = Solid(GameObject::Create("Wreck"), Vector3::one, true);
    // The original wreck is parked far below, so it cannot collide with the jet or be mistaken for
    // the copy by position.
    wreck->transform()->SetPosition(Vector3(0, -500, 0));
    DamageManager* dm = Target("Jet", 10, Vector3(30, 40, 50));
    Solid(dm->gameObject(), Vector3::one, true);
    // The jet faces along x but flies along z, so a wreck thrown along its heading rather than
    // with its velocity would fail the last check.
    dm->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    dm->GetComponent<Rigidbody>()->SetVelocity(Vector3(0, 0, 120));
    dm->Effect = wreck;
    world.Step();  // it flies on 2.4 m

    const Vector3 at = dm->transform()->position();
    // This makes sure the jet has left its starting point, so the wreck's place is compared with
    // where the jet is now and not with where it was created.
    ASSERT_GT(at.z, 50.0f);
    dm->ApplyDamage({10, nullptr});
    GameObject* copy = nullptr;
    // The copy carries the same name as the original, so the two are told apart by pointer. No
    // Step comes between the hit and this search: the copy must exist as soon as ApplyDamage
    // returns.
    for (const auto& o : Engine::Current().world().objects()) {
        if (o && o.get() != wreck && o->name() == "Wreck") copy = o.get();
    }
    ASSERT_NE(copy, nullptr);
    EXPECT_LT(Vector3::Distance(copy->transform()->position(), at), 1e-3f);
    EXPECT_LT(Quaternion::Angle(copy->transform()->rotation(), Quaternion::Euler(0, 90, 0)), 0.1f);
    EXPECT_LT(Vector3::Distance(copy->GetComponent<Rigidbody>()->velocity(), Vector3(0, 0, 120)), 1e-3f);
}

}  // namespace
}  // namespace combat_test
