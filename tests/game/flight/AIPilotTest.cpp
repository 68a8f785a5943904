// The AI pilot's state machine in the engine's frame loop, with the run's random numbers seeded.
// The pilot's flight model is switched off so that the geometry of each case holds still.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/BattleCenter.h"
#include "game/flight/AIController.h"
#include "game/flight/FlightSystem.h"
#include "game/flight/WeaponController.h"
#include "game/flight/WeaponLauncher.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Time;
using engine::Vector3;
using game::AIController;
using game::AIState;
using game::FlightSystem;
using game::TargetBehavior;
using testing_support::TestWorld;

// Used in failure messages, so that a wrong state is printed by name.
const char* NameOf(AIState s) {
    // No default label, so a compiler that checks switches over enums can point at a state added
    // later. The return after the switch covers values outside the four.
    switch (s) {
        case AIState::Idle:
            return "Idle";
        case AIState::Patrol:
            return "Patrol";
        case AIState::Attacking:
            return "Attacking";
        case AIState::TurnPosition:
            return "TurnPosition";
    }
    return "?";
}

// Build makes the centre, the pilot and its flight system and runs one frame; tests then place
// targets with Hunted, force a state where needed and step. The pilot stays at the origin facing
// +z, so a point's coordinates give its direction and distance directly.
class AIPilotTest : public testing::Test {
public:  // the state table's set-ups reach in
    TestWorld world;
    GameObject* center = nullptr;
    GameObject* pilotObject = nullptr;
    AIController* pilot = nullptr;
    FlightSystem* flight = nullptr;

    // A pilot at the origin flying along +z, hunting "Player", in a battle area centred on the origin.
    void SetUp() override { Build(); }
    // Separate from SetUp because the state table calls it again after each case. The centre is
    // made before the pilot, which has to find it in the scene.
    void Build() {
        center = GameObject::Create("Battle");
        center->AddComponent<game::BattleCenter>();
        pilotObject = GameObject::Create("Enemy");
        pilotObject->SetTag("Enemy");
        flight = pilotObject->AddComponent<FlightSystem>();
        // Disabled, it no longer moves the object, but the pilot still writes its AutoPilot,
        // FollowTarget, PositionTarget and MoveSpeed, and these are what the tests read.
        flight->SetEnabled(false);
        pilot = pilotObject->AddComponent<AIController>();
        pilot->TargetTag = {"Player"};
        world.Step(1);
    }
    // The tag is "Player" whatever the name, matching the TargetTag set in Build, so the pilot may
    // pick it up by itself.
    static GameObject* Hunted(const Vector3& position, const char* name = "Player") {
        GameObject* o = GameObject::Create(name);
        o->SetTag("Player");
        o->transform()->SetPosition(position);
        return o;
    }
    // Frames until the state leaves from, at most seconds long; the game time it took, or -1.
    float TimeToLeave(AIState from, float seconds) {
        const float start = Time::time();
        // The division is cut to a whole number, so one frame is added to be sure of covering the
        // full time.
        const int frames = static_cast<int>(seconds / world.frameDelta()) + 1;
        for (int i = 0; i < frames; ++i) {
            world.Step(1);
            // Any other state ends the wait; callers check which one it was.
            if (pilot->AIstate != from) return Time::time() - start;
        }
        // Cannot be mistaken for a real duration, as at least one frame has passed before a time
        // is returned.
        return -1;
    }
};

TEST_F(AIPilotTest, StartsOnAutopilotInPatrolWithTheSceneBattleCentre) {
    EXPECT_EQ(pilot->AIstate, AIState::Patrol);
    EXPECT_TRUE(flight->AutoPilot);
    EXPECT_FALSE(flight->FollowTarget);
    EXPECT_EQ(pilot->flight.get(), flight);
    EXPECT_EQ(pilot->CenterOfBattle.get(), center->GetComponent<game::BattleCenter>());
    center->transform()->SetPosition(Vector3(5, 6, 7));
    // BattlePosition is refreshed from the centre in the frame loop, so the move shows after one
    // step.
    world.Step(1);
    EXPECT_EQ(pilot->BattlePosition, Vector3(5, 6, 7));
}

// Each case prepares the scene, forces the starting state and its timer, then measures the game
// time until the state changes. A negative by turns the case round: the state has to last for
// notBefore seconds, and to is not compared.
TEST_F(AIPilotTest, EachTransitionOfTheStateTable) {
    struct Case {
        const char* name;
        AIState from;
        AIState to;       // Patrol with a negative by: the state must hold
        float notBefore;  // seconds it must stay
        float by;         // seconds within which it must have left
        std::function<void(AIPilotTest&)> setup;
    };
    // As an upper limit this means that the change must come on the very first frame.
    const float frame = 1.0f / 60.0f;
    const Case cases[] = {
        {"Idle to Patrol within FlyDistance of the autopilot point", AIState::Idle, AIState::Patrol, 0, frame,
         [](AIPilotTest& t) { t.flight->PositionTarget = Vector3(0, 0, 999); }},
        {"Idle holds beyond FlyDistance", AIState::Idle, AIState::Idle, 2, -1,
         [](AIPilotTest& t) { t.flight->PositionTarget = Vector3(0, 0, 1001); }},
        {"Patrol to Attacking when a target is taken", AIState::Patrol, AIState::Attacking, 0, 1,
         [](AIPilotTest&) { Hunted(Vector3(0, 0, -200)); }},
        {"Patrol to Attacking at any distance with the default DistanceLock", AIState::Patrol, AIState::Attacking, 0, 1,
         [](AIPilotTest&) { Hunted(Vector3(0, 0, -90000)); }},
        {"Patrol holds before TimeToLock", AIState::Patrol, AIState::Patrol, 2, -1,
         [](AIPilotTest& t) {
             // Longer than the two seconds watched. The target is the same as in the case that is
             // taken, so the lock time alone makes the difference.
             t.pilot->TimeToLock = 5;
             Hunted(Vector3(0, 0, -200));
         }},
        {"Patrol holds beyond DistanceLock", AIState::Patrol, AIState::Patrol, 2, -1,
         [](AIPilotTest& t) {
             // Less than the 200 to the target, which would otherwise be taken within a second.
             t.pilot->DistanceLock = 150;
             Hunted(Vector3(0, 0, -200));
         }},
        {"Patrol to TurnPosition when anything hunted is close ahead", AIState::Patrol, AIState::TurnPosition, 0, frame,
         [](AIPilotTest& t) {
             t.pilot->TimeToLock = 100;  // nothing is taken: crossing the nose is enough
             // Just under 100, a third of the attack range of 300, where the pilot breaks off.
             Hunted(Vector3(0, 0, 99));
         }},
        {"Attacking to Patrol when the target is removed", AIState::Attacking, AIState::Patrol, 0, frame,
         [](AIPilotTest& t) {
             // Assigned by hand, so the case does not wait for the pilot to take a target by
             // itself.
             t.pilot->Target = Hunted(Vector3(0, 0, -200));
             // The object leaves only at the end of the frame, but the change is due within that
             // frame, so a target marked for destruction must already count as gone.
             engine::Object::Destroy(t.pilot->Target.get());
         }},
        {"Attacking to TurnPosition when the target is close in the cone", AIState::Attacking, AIState::TurnPosition, 0,
         frame, [](AIPilotTest& t) { t.pilot->Target = Hunted(Vector3(30, 0, 80)); }},
        {"Attacking to TurnPosition after 7 s out of the cone", AIState::Attacking, AIState::TurnPosition, 6.95f, 7.05f,
         [](AIPilotTest& t) { t.pilot->Target = Hunted(Vector3(0, 0, -200)); }},
        {"Attacking to TurnPosition after 5 s out of the cone once it was in it", AIState::Attacking,
         AIState::TurnPosition, 4.95f, 5.05f,
         [](AIPilotTest& t) {
             t.pilot->Target = Hunted(Vector3(0, 0, -200));
             // Marks the target as having been in the cone, which shortens the wait from 7 s to 5
             // s; position and range are those of the case above.
             t.pilot->attacking = true;
         }},
        {"Attacking holds while the target is in the cone and in range", AIState::Attacking, AIState::Attacking, 8, -1,
         [](AIPilotTest& t) { t.pilot->Target = Hunted(Vector3(0, 0, 200)); }},
        {"Attacking to Idle beyond FlyDistance of the centre", AIState::Attacking, AIState::Idle, 0, frame,
         [](AIPilotTest& t) {
             // One unit beyond the FlyDistance of 1000 that the two Idle cases bracket with 999
             // and 1001.
             t.center->transform()->SetPosition(Vector3(0, 0, -1001));
             t.pilot->Target = Hunted(Vector3(0, 0, -200));
         }},
        {"TurnPosition to Idle beyond FlyDistance of the centre", AIState::TurnPosition, AIState::Idle, 0, frame,
         [](AIPilotTest& t) { t.center->transform()->SetPosition(Vector3(1001, 0, 0)); }},
        {"TurnPosition to Attacking after 7 s", AIState::TurnPosition, AIState::Attacking, 6.95f, 7.05f,
         [](AIPilotTest&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setup(*this);
        // Set after the setup, so that every case starts from the state it names.
        pilot->AIstate = c.from;
        // The waits in the pilot run from this stamp; a stale one would make the 5 s and 7 s
        // changes come early.
        pilot->timestatetemp = Time::time();
        // One frame beyond by is allowed, so a slightly late change is reported with its time
        // instead of as no change at all.
        const float left = TimeToLeave(c.from, c.by < 0 ? c.notBefore : c.by + frame);
        if (c.by < 0) {
            EXPECT_EQ(left, -1.0f) << "left for " << NameOf(pilot->AIstate);
        } else {
            EXPECT_GE(left, 0.0f) << "still " << NameOf(c.from);
            EXPECT_EQ(pilot->AIstate, c.to) << NameOf(pilot->AIstate);
            EXPECT_GE(left, c.notBefore);
            // The small margin absorbs rounding in the summed float times.
            EXPECT_LE(left, c.by + 1e-4f);
        }
        // A fresh pilot and centre for the next case.
        for (GameObject* o : GameObject::FindGameObjectsWithTag("Player")) engine::Object::Destroy(o);
        engine::Object::Destroy(pilotObject);
        engine::Object::Destroy(center);
        // Lets the destroyed objects go before Build makes new ones, so the new pilot does not
        // meet the old centre or target.
        world.Step(1);
        Build();
    }
}

TEST_F(AIPilotTest, TakingATargetSetsTheChaseAndGoingHomeDropsIt) {
    GameObject* player = Hunted(Vector3(0, 0, -200));
    // The moment of taking varies, so the test waits up to two seconds rather than counting
    // frames.
    ASSERT_GE(TimeToLeave(AIState::Patrol, 2), 0.0f);
    EXPECT_EQ(pilot->AIstate, AIState::Attacking);
    EXPECT_EQ(pilot->Target.get(), player);
    EXPECT_TRUE(flight->FollowTarget);
    // The frame that takes the target only changes the state; the chase point is checked after a
    // frame spent attacking.
    world.Step(1);
    EXPECT_EQ(flight->PositionTarget, Vector3(0, 0, -200));  // flies at the target

    // About 1501 from the pilot, well past FlyDistance. A single frame has to change the state,
    // drop the target and set the new course.
    center->transform()->SetPosition(Vector3(0, 50, 1500));
    world.Step(1);
    EXPECT_EQ(pilot->AIstate, AIState::Idle);
    EXPECT_EQ(pilot->Target.get(), nullptr);
    EXPECT_EQ(flight->PositionTarget, Vector3(0, 50, 1500));  // and heads for the centre
}

// ShootAt is called directly, with no frames in between, so its result and side effects are seen
// alone. It returns false in one situation only: the point is in range but outside the cone.
TEST_F(AIPilotTest, ShootAtTellsWhetherToKeepGoing) {
    struct Case {
        const char* name;
        Vector3 point;
        bool result;
        bool attacking;
        AIState state;
        bool boosted;
    };
    // The range is 300 and its limit counts as inside. (0, 100, 173) is 199.8 away with cosine 173
    // / 199.8 = 0.866; (200, 0, 100) is 223.6 away with cosine 0.447. Beyond the range the angle
    // does not matter: the pilot speeds up and carries on.
    const Case cases[] = {
        {"in the cone and in range", Vector3(0, 100, 173), true, true, AIState::Attacking, false},  // cosine 0.866
        {"at exactly DistanceAttack", Vector3(0, 0, 300), true, true, AIState::Attacking, false},
        {"in the cone within a third of the range", Vector3(0, 0, 99), true, false, AIState::TurnPosition, false},
        {"in range outside the cone", Vector3(200, 0, 100), false, false, AIState::Attacking, false},  // 0.447
        {"behind, in range", Vector3(0, 0, -100), false, false, AIState::Attacking, false},
        {"beyond DistanceAttack", Vector3(0, 0, 301), true, false, AIState::Attacking, true},
        {"beyond DistanceAttack behind", Vector3(0, 0, -400), true, false, AIState::Attacking, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pilot->AIstate = AIState::Attacking;
        pilot->attacking = false;
        // A low known speed, reset for each case, so that any boost shows as a rise above it.
        flight->MoveSpeed = 10;
        EXPECT_EQ(pilot->ShootAt(c.point), c.result);
        EXPECT_EQ(pilot->attacking, c.attacking);  // a break-off clears it again
        EXPECT_EQ(pilot->AIstate, c.state);
        // The pilot is at the origin facing +z, so the point itself, brought to length one, is the
        // direction to compare with.
        EXPECT_NEAR(pilot->dot, Vector3::Dot(Vector3::forward, c.point.normalized()), 1e-6f);
        EXPECT_EQ(flight->MoveSpeed > 10, c.boosted);
    }
}

TEST_F(AIPilotTest, BreakingOffRunsThePointAheadAndClimbs) {
    struct Case {
        const char* name;
        Vector3 targetStep;  // how far the target moves each frame
        TargetBehavior behavior;
        float turnY;  // directionTurn.y after a frame of breaking off
    };
    // The target's behaviour is judged by how far it moved since the last frame: a rise of 0.5
    // still counts as Moving, 0.6 as Flying. Only a target that stands still makes the turn level.
    const Case cases[] = {
        {"static target", Vector3::zero, TargetBehavior::Static, 0},
        {"moving target", Vector3(1, 0.5f, 0), TargetBehavior::Moving, 1},
        {"flying target", Vector3(0, 0.6f, 0), TargetBehavior::Flying, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* player = Hunted(Vector3(0, 0, -200));
        pilot->Target = player;
        // Gives the pilot one frame with the target at rest, so that the next frame sees exactly
        // targetStep as its movement.
        world.Step(1);
        player->transform()->SetPosition(player->transform()->position() + c.targetStep);
        pilot->AIstate = AIState::TurnPosition;
        pilot->timestatetemp = Time::time();
        // Replaces whatever turn the pilot holds. Its y starts at 1, so the 0 expected for the
        // static target must come from the frame under test.
        pilot->directionTurn = Vector3(1, 1, 0);
        // The height of 100 is the one kept. With a Speed of 50 it becomes 100 + 25 = 125 in all
        // three cases, even where a turn y of 1 would by itself give 50.
        flight->PositionTarget = Vector3(0, 100, 0);
        world.Step(1);
        EXPECT_EQ(pilot->targetHavior, c.behavior);
        EXPECT_EQ(pilot->directionTurn, Vector3(1, c.turnY, 0));
        // Forward (0, 0, 1) plus the turn, times Speed; the height is the kept one plus half of Speed.
        EXPECT_EQ(flight->PositionTarget, Vector3(50, 125, 50));
        engine::Object::Destroy(player);
        // Cleared along with the object, so the next case starts without a target.
        pilot->Target = nullptr;
        world.Step(1);
    }
}

TEST_F(AIPilotTest, AFixedFloorKeepsTheAutopilotPointAboveTheCentre) {
    struct Case {
        bool fixedFloor;
        float pointY;
        float expectedY;
    };
    // The floor raises a point but does not lower it: with the centre at 300, 100 becomes 300 and
    // 400 stays. Without the floor, 100 is left alone.
    const Case cases[] = {{true, 100, 300}, {true, 400, 400}, {false, 100, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fixedFloor ? "floor" : "no floor") + " at " + std::to_string(c.pointY));
        center->transform()->SetPosition(Vector3(0, 300, 0));
        center->GetComponent<game::BattleCenter>()->FixedFloor = c.fixedFloor;
        // In Idle the point is kept from frame to frame, so a change in its height comes from the
        // floor.
        pilot->AIstate = AIState::Idle;
        flight->PositionTarget = Vector3(10, c.pointY, 10);
        world.Step(1);
        EXPECT_EQ(flight->PositionTarget, Vector3(10, c.expectedY, 10));
    }
}

TEST_F(AIPilotTest, WithNothingToHuntAPatrolFliesStraightOn) {
    // Here the real flight model has to fly, so it is switched on again and given a collider and a
    // body.
    flight->SetEnabled(true);
    pilotObject->AddComponent<engine::BoxCollider>();
    pilotObject->AddComponent<engine::Rigidbody>()->useGravity = false;
    pilotObject->transform()->SetPosition(Vector3(0, 200, 0));
    world.StepSeconds(3);
    EXPECT_EQ(pilot->AIstate, AIState::Patrol);
    EXPECT_EQ(pilot->Target.get(), nullptr);
    EXPECT_LT(Vector3::Angle(pilotObject->transform()->forward(), Vector3::forward), 1e-3f);
    // Starting from z = 0, this asks for an average of more than 50 units a second over the three
    // seconds.
    EXPECT_GT(pilotObject->transform()->position().z, 150.0f);
}

// Needs the real weapon selector and launchers: a launcher's ammunition shows each real shot.
TEST_F(AIPilotTest, NeverFiresOutsideTheCone_WithRealWeapons) {
    // The gun sits below the pilot and gets its launcher before the WeaponController is added,
    // which gathers launchers at that moment; the next assertion checks this without stepping a
    // frame.
    GameObject* gun = GameObject::Create("Gun", pilotObject->transform());
    auto* launcher = gun->AddComponent<game::WeaponLauncher>();
    // Enough rounds that one second of fire leaves a clear count, with the maximum raised to
    // match.
    launcher->Ammo = launcher->AmmoMax = 100;
    auto* weapons = pilotObject->AddComponent<game::WeaponController>();
    ASSERT_EQ(weapons->WeaponLists.size(), 1u) << "the gun is gathered";
    flight->WeaponControl = weapons;
    struct Case {
        const char* name;
        Vector3 target;
        bool fires;
    };
    // The first two targets are 200 away, so z / 200 is the cosine: 120 gives 0.6 and fires, 80
    // gives 0.4 and does not. The edge of the cone lies between them. The last is straight ahead
    // but beyond the range of 300.
    const Case cases[] = {
        {"cosine 0.6", Vector3(160, 0, 120), true},
        {"cosine 0.4", Vector3(183.3f, 0, 80), false},
        {"behind", Vector3(0, 0, -200), false},
        {"ahead, out of range", Vector3(0, 0, 400), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Refilled so that shots from an earlier case do not count in this one.
        launcher->Ammo = 100;
        pilot->Target = Hunted(c.target);
        pilot->AIstate = AIState::Attacking;
        // A fresh stamp keeps the one second below the 5 s and 7 s waits, so a target outside the
        // cone does not cause a break-off.
        pilot->timestatetemp = Time::time();
        world.StepSeconds(1);
        EXPECT_EQ(pilot->AIstate, AIState::Attacking);
        // Any count below 100 means that at least one shot was fired; the number left is printed
        // on failure.
        EXPECT_EQ(launcher->Ammo < 100, c.fires) << launcher->Ammo;
        engine::Object::Destroy(pilot->Target.get());
        // Gives the old target time to leave the scene before the next one is placed.
        world.Step(2);
    }
}

}  // namespace
