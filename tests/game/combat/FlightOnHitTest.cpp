// Crashes by tag, the flight area's countdown and penalty, and fuel pickups, in a real physics world.
#include "game/combat/FlightOnHit.h"
#include "tests/game/combat/CombatFixture.h"

namespace combat_test {
namespace {

using game::FlightOnHit;

// The aircraft gets its box and body from Solid, which turns gravity off, so it moves just as the
// tests set its velocity or position.
class FlightOnHitTest : public CombatTest {
protected:
    // An aircraft with a solid box and a body, its damage model and its hit handler.
    FlightOnHit* Aircraft(int hp, const Vector3& position = Vector3::zero) {
        DamageManager* dm = Target("Jet", hp, position);
        Solid(dm->gameObject(), Vector3(2, 1, 3), true);
        return dm->gameObject()->AddComponent<FlightOnHit>();
    }
    static int HP(const FlightOnHit* hit) { return hit->GetComponent<DamageManager>()->HP; }
    static void MoveTo(FlightOnHit* hit, const Vector3& at) { hit->transform()->SetPosition(at); }
};

// A crash costs 100 points when the other object's tag is in the aircraft's list. With 1000 points
// it survives, so one crash shows as 900 and an ignored one as 1000.
TEST_F(FlightOnHitTest, ACrashDamagesByTagAndAnAirportNever) {
    struct Case {
        const char* otherTag;
        std::vector<std::string> tags;
        int hpAfter;
    };
    const Case cases[] = {
        {"Scene", {"Scene"}, 900},
        {"Airport", {"Scene", "Airport"}, 1000},  // listed, but the airport tag wins
        {"Building", {"Scene", "Building"}, 900},
        {"Untagged", {"Scene"}, 1000},
        {"Scene", {}, 1000},
    };
    for (const Case& c : cases) {
        FlightOnHit* hit = Aircraft(1000);
        hit->Tag = c.tags;
        GameObject* wall = Solid(GameObject::Create("Wall"), Vector3(50, 50, 2), false);
        wall->transform()->SetPosition(Vector3(0, 0, 10));
        wall->SetTag(c.otherTag);
        // At 50 m/s the jet covers 1 m a frame towards a wall 10 m away, so 30 frames are ample.
        // The crash must still be charged once over all of them.
        hit->GetComponent<Rigidbody>()->SetVelocity(Vector3(0, 0, 50));
        world.Step(30);
        EXPECT_EQ(HP(hit), c.hpAfter) << c.otherTag;
        Object::Destroy(hit->gameObject());
        Object::Destroy(wall);
        world.Step();
    }
}

TEST_F(FlightOnHitTest, OneCrashIntoSceneryKillsAHundredPointAircraftByItsOwnHand) {
    FlightOnHit* hit = Aircraft(100);
    const Ref<GameObject> jet(hit->gameObject());
    GameObject* ground = Solid(GameObject::Create("Ground"), Vector3(100, 2, 100), false);
    ground->SetTag("Scene");
    ground->transform()->SetPosition(Vector3(0, -10, 0));
    // At 40 m/s the jet drops 0.8 m a frame and meets the ground, whose top lies 9 m below, well
    // within the 30 frames.
    hit->GetComponent<Rigidbody>()->SetVelocity(Vector3(0, -40, 0));
    std::vector<std::string> deaths;
    // The death log is a component of the jet and is destroyed with it, so the names are also
    // copied into a list the test owns.
    hit->GetComponent<DeathLog>()->outliving = &deaths;
    // The loop ends as soon as the jet is gone. After that hit points to a destroyed component and
    // must not be used.
    for (int i = 0; i < 30 && jet; ++i) world.Step();
    EXPECT_FALSE(jet);
    EXPECT_EQ(deaths, (std::vector<std::string>{"Jet"})) << "a crash names the aircraft as its killer";
    EXPECT_EQ(world.log().Count("Jet HP -> 0"), 1);
    EXPECT_EQ(world.log().Count("Dead Jet"), 1);
}

// The area is a trigger box centred on the origin and reaching 100 m each way. Tests cross its
// edge by setting the jet's position, and the next Step lets the physics world notice it.
class FlightAreaTest : public FlightOnHitTest {
protected:
    FlightOnHit* hit = nullptr;
    GameObject* indicator = nullptr;
    Text* countdown = nullptr;

    void SetUp() override {
        FlightOnHitTest::SetUp();
        GameObject* area = Solid(GameObject::Create("Area"), Vector3(200, 200, 200), false);
        area->GetComponent<BoxCollider>()->isTrigger = true;
        area->SetTag("Bound");
        indicator = GameObject::Create("OutOfBound");
        indicator->SetActive(false);
        GameObject* label = GameObject::Create("OutOfBoundTimer");
        countdown = label->AddComponent<Text>();
        countdown->Content = "15";
        label->SetActive(false);
        // The indicator and the countdown text are reached through the mission hub, so they are
        // set there before the aircraft's first Step.
        mission->OutOfBoundIndicator = indicator;
        mission->OutOfBoundTimer = countdown;
        // The penalty takes 100 points a frame, so the jet gets enough to live through every test
        // here.
        hit = Aircraft(100000);
        world.Step(2);  // inside from the start
    }
    void Leave() { MoveTo(hit, Vector3(0, 0, 300)); }
    void ComeBack() { MoveTo(hit, Vector3::zero); }
    bool Warned() const { return indicator->activeSelf() && countdown->gameObject()->activeSelf(); }
};

TEST_F(FlightAreaTest, TheCountdownShowsFromFourteenAndComingBackRestoresFifteen) {
    EXPECT_FALSE(hit->isOutOfBound());
    Leave();
    world.Step();
    EXPECT_TRUE(world.log().Contains("Out of Bound"));
    EXPECT_TRUE(hit->isOutOfBound());
    EXPECT_TRUE(Warned());
    // The text shows whole seconds cut down: after one frame 15 - 0.02 = 14.98 is left, which
    // reads 14.
    EXPECT_EQ(countdown->Content, "14");
    EXPECT_TRUE(world.log().Contains("Timer : 14.98"));

    // With the frame above this makes 600 frames, or 12 s. The sum of many small steps ends a hair
    // under 3, so the text already reads 2.
    world.Step(599);  // 12 seconds out: 3 left
    EXPECT_NEAR(hit->timerOutOfBound(), 3.0f, 1e-3f);
    EXPECT_EQ(countdown->Content, "2");
    ComeBack();
    world.Step();
    EXPECT_FALSE(hit->isOutOfBound());
    // The value is compared exactly, because coming back sets the timer to 15 instead of counting
    // it up.
    EXPECT_EQ(hit->timerOutOfBound(), 15.0f);
    EXPECT_FALSE(indicator->activeSelf());
    EXPECT_FALSE(countdown->gameObject()->activeSelf());

    Leave();  // straight out again: from 15, not from 3
    world.Step();
    EXPECT_TRUE(Warned());
    EXPECT_EQ(countdown->Content, "14");
    EXPECT_EQ(HP(hit), 100000);
    // Two exits give two lines: the message belongs to the crossing, not to each frame spent
    // outside.
    EXPECT_EQ(world.log().Count("Out of Bound"), 2);
}

TEST_F(FlightAreaTest, OnceTheCountdownHasRunOutThePenaltyComesEveryFramePausedOrNot) {
    Leave();
    world.Step();
    Time::SetTimeScale(0);  // paused: the countdown stands still
    world.Step(100);
    EXPECT_NEAR(hit->timerOutOfBound(), 14.98f, 1e-4f);
    EXPECT_EQ(HP(hit), 100000);
    Time::SetTimeScale(1);

    // Starts at 1 for the frame already spent outside before the pause. The paused frames are left
    // out because they took nothing off the timer.
    int frames = 1;
    while (HP(hit) == 100000 && frames < 800) {
        world.Step();
        ++frames;
    }
    // 15 / 0.02 = 750 frames. The small range allows for rounding in the summed frame times.
    EXPECT_GE(frames, 750);  // 15 s of 0.02 s frames
    EXPECT_LE(frames, 752);
    EXPECT_EQ(countdown->Content, "0") << "the last second shows 0";
    world.log().Clear();
    world.Step(3);
    // The loop above ended on the first penalty, so three more frames make four. The log was
    // cleared in between and therefore holds three lines.
    EXPECT_EQ(HP(hit), 100000 - 4 * 100);
    EXPECT_EQ(world.log().Count("Dead Jet"), 3);
    EXPECT_EQ(world.log().Count("Timer : "), 0);

    Time::SetTimeScale(0);
    world.Step(5);
    // Four penalties so far and five paused frames make nine.
    EXPECT_EQ(HP(hit), 100000 - 9 * 100) << "the penalty goes on while paused";
    Time::SetTimeScale(1);

    ComeBack();
    world.Step();
    // The points are read after the frame of the return, so whatever that frame still took does
    // not count against the ten that follow.
    const int back = HP(hit);
    world.Step(10);
    EXPECT_EQ(HP(hit), back) << "back inside, the penalty stops";
    EXPECT_EQ(hit->timerOutOfBound(), 15.0f);
}

TEST_F(FlightAreaTest, AFuelPickupDisappearsWhenFlownThroughEvenOutsideTheArea) {
    Leave();
    world.Step();
    GameObject* pickup = Solid(GameObject::Create("Fuel"), Vector3(20, 20, 20), false);
    pickup->GetComponent<BoxCollider>()->isTrigger = true;
    pickup->SetTag("Fuel");
    // The pickup spans z 320 to 340, so the jet waiting at 300 does not touch it until it is
    // moved.
    pickup->transform()->SetPosition(Vector3(0, 0, 330));
    world.Step();
    EXPECT_TRUE(pickup->activeSelf()) << "not reached yet";
    MoveTo(hit, Vector3(0, 0, 330));
    world.Step();
    EXPECT_FALSE(pickup->activeSelf());
    EXPECT_TRUE(hit->isOutOfBound()) << "a pickup is not the flight area";
    EXPECT_TRUE(Warned());
}

TEST_F(FlightAreaTest, AFuelPickupRefillsTheTank) {
    // A nearly empty tank makes sure the 99 at the end comes from the refill: 100 less one tick.
    mission->planeFuel = 12.0f;
    GameObject* pickup = Solid(GameObject::Create("Fuel"), Vector3(20, 20, 20), false);
    pickup->GetComponent<BoxCollider>()->isTrigger = true;
    pickup->SetTag("Fuel");
    pickup->transform()->SetPosition(Vector3(0, 0, 50));
    world.Step();
    MoveTo(hit, Vector3(0, 0, 50));
    world.Step();
    EXPECT_FALSE(pickup->activeSelf());
    EXPECT_EQ(mission->planeFuel, 99.0f) << "filled to 100, and the clock's first tick comes at once";
}

}  // namespace
}  // namespace combat_test
