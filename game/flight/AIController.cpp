/*
 * Steers an aircraft through four states by moving the autopilot's PositionTarget, asking for
 * speed and launching weapons. Update refreshes the battle centre and the target's behaviour
 * first, then runs the current state. Patrol picks a target, Attacking follows it, TurnPosition
 * flies away for a while before attacking again, and Idle waits until the aircraft is back near
 * the centre. ShootAt is shared by patrol and attack and may itself change the state through
 * BreakOff. The states share timestatetemp as their clock, so a change of state has to restart it
 * where a timeout depends on it.
 */
#include "game/flight/AIController.h"

#include <cmath>

#include "engine/core/Describe.h"
#include "engine/core/Scratch.h"
#include "game/combat/BattleCenter.h"
#include "game/flight/FlightSystem.h"
#include "game/flight/WeaponController.h"

namespace game {

using engine::GameObject;
using engine::Random;
using engine::Time;
using engine::Vector3;

namespace {

// Patrol compares each tag's first candidate against the largest 32-bit integer.
constexpr float kFarthest = 2147483647.0f;

}  // namespace

void AIController::Describe(engine::TypeInfo<AIController>& t) {
    t.Field("TargetTag", &AIController::TargetTag);
    t.Field("Target", &AIController::Target);
    t.Field("TimeToLock", &AIController::TimeToLock);
    t.Field("AttackDirection", &AIController::AttackDirection);
    t.Field("DistanceLock", &AIController::DistanceLock);
    t.Field("DistanceAttack", &AIController::DistanceAttack);
    t.Field("BattlePosition", &AIController::BattlePosition);
    t.Field("CenterOfBattle", &AIController::CenterOfBattle);
    t.Field("FlyDistance", &AIController::FlyDistance);
    t.Field("AIstate", &AIController::AIstate);
    t.Field("WeaponSelected", &AIController::WeaponSelected);
    t.Field("AttackRate", &AIController::AttackRate);
    t.Field("timestatetemp", &AIController::timestatetemp);
    t.Field("timetolockcount", &AIController::timetolockcount);
    t.Field("flight", &AIController::flight);
    t.Field("attacking", &AIController::attacking);
    t.Field("directionTurn", &AIController::directionTurn);
    t.Field("targetHavior", &AIController::targetHavior);
    t.Field("targetpositionTemp", &AIController::targetpositionTemp);
    t.Field("dot", &AIController::dot);
}

void AIController::Start() {
    // The delay before the first lock counts from here: started at 2 s with TimeToLock 5, the
    // pilot may take a target once the time is past 7 s.
    timetolockcount = Time::time();
    flight = GetComponent<FlightSystem>();
    if (flight) {
        flight->AutoPilot = true;
    } else {
        engine::Debug::LogWarning("AIController on '", gameObject()->name(),
                           "': no FlightSystem on its object; it flies nothing");
    }
    timestatetemp = 0.0f;
    // Searched for only when none was assigned. If none is found either, BattlePosition keeps its
    // own value and still serves as the middle of the area.
    if (!CenterOfBattle) CenterOfBattle = FindObjectOfType<BattleCenter>();
}

void AIController::Update() {
    // The state methods use flight without testing it, so this check has to stay ahead of them.
    if (!flight) return;
    // Done before WatchTarget, which uses the height of BattlePosition as the floor.
    if (CenterOfBattle) BattlePosition = CenterOfBattle->transform()->position();
    WatchTarget();
    const float now = Time::time();
    switch (AIstate) {
        case AIState::Idle:
            // After GoToCenter the PositionTarget is the battle centre, so this waits until the
            // aircraft is back inside the area.
            if (Vector3::Distance(transform()->position(), flight->PositionTarget) <= FlyDistance) {
                AIstate = AIState::Patrol;
                timestatetemp = now;
            }
            break;
        case AIState::Patrol:
            Patrol(now);
            break;
        case AIState::Attacking:
            Attack(now);
            break;
        case AIState::TurnPosition:
            TurnAway(now);
            break;
    }
}

// Judges the target by its movement since the last frame, then lifts the aim point to the floor if
// the centre asks for one. The floor applies even without a target.
void AIController::WatchTarget() {
    if (Target) {
        const Vector3 position = Target->transform()->position();
        if (position == targetpositionTemp) {
            targetHavior = TargetBehavior::Static;
        } else {
            // Height decides between the two: going from y 100 to 100.6 in a frame counts as
            // Flying, from 100 to 100.3 as Moving, however fast it goes sideways.
            targetHavior =
                std::abs(position.y - targetpositionTemp.y) > 0.5f ? TargetBehavior::Flying : TargetBehavior::Moving;
        }
        targetpositionTemp = position;
    }
    // Never aim below the battle centre's height.
    if (CenterOfBattle && CenterOfBattle->FixedFloor && flight->PositionTarget.y < BattlePosition.y) {
        flight->PositionTarget.y = BattlePosition.y;
    }
}

// Goes through the objects of each hunted tag, perhaps taking one as target, and calls ShootAt for
// each one not about to be destroyed. That call may break off, so the state can already be
// TurnPosition when this returns.
void AIController::Patrol(float now) {
    const Vector3 position = transform()->position();
    engine::Scratch<GameObject*> found;
    for (const std::string& tag : TargetTag) {
        GameObject::FindGameObjectsWithTag(tag, *found);
        float nearest = kFarthest;
        for (GameObject* object : *found) {
            // Objects about to be destroyed can still be found by tag, and must be neither locked
            // nor fired at.
            if (object->IsDestroyPending()) continue;
            const Vector3 at = object->transform()->position();
            const float distance = Vector3::Distance(position, at);
            // Once a target is held, !Target keeps the remaining candidates from replacing it. The
            // random draw stands last, so it is made only for candidates that pass the other
            // tests; 81 to 99 out of 0 to 99 succeed, a chance of 19 in 100 per frame.
            if (timetolockcount + TimeToLock < now && distance < DistanceLock && distance < nearest && !Target &&
                Random::Range(0, 100) > 80) {
                nearest = distance;
                Target = object;
                flight->FollowTarget = true;
                AIstate = AIState::Attacking;
                timestatetemp = now;
                WeaponSelected = RandomWeapon();
            }
            // Whatever crosses the nose is fired at, target or not.
            ShootAt(at);
        }
    }
}

void AIController::Attack(float now) {
    // A target already marked for destruction counts as lost, so the pilot does not aim at it for
    // another frame.
    if (!Target || Target->IsDestroyPending()) {
        AIstate = AIState::Patrol;
        timestatetemp = now;
        return;
    }
    const Vector3 at = Target->transform()->position();
    // Follows the target before shooting. ShootAt returns false just for a target in range but
    // outside the cone, so a distant one can be chased without running into the timeout.
    flight->PositionTarget = at;
    // Longer patience when the target has not been in the cone since the last break-off.
    if (!ShootAt(at) && now > timestatetemp + (attacking ? 5.0f : 7.0f)) BreakOff();
    // Comes last so that straying overrides a break-off made just above: the state ends as Idle
    // and the target is dropped.
    if (OutsideBattleArea()) GoToCenter();
}

// Flies on in the break-off direction for 7 seconds and then attacks again. Target is kept
// meanwhile; if it has gone by then, Attack falls back to patrol.
void AIController::TurnAway(float now) {
    if (now > timestatetemp + 7.0f) {
        timestatetemp = now;
        AIstate = AIState::Attacking;
    }
    if (OutsideBattleArea()) GoToCenter();
    // Run the autopilot point out ahead, climbing gently.
    const float keptY = flight->PositionTarget.y;
    if (targetHavior == TargetBehavior::Static) directionTurn.y = 0.0f;
    flight->PositionTarget += (transform()->forward() + directionTurn) * flight->Speed;
    // Height is built from the value kept before the step, so the nose's pitch does not count: at
    // Speed 100 the point rises by 50 a frame.
    flight->PositionTarget.y = keptY + flight->Speed * 0.5f;
}

bool AIController::ShootAt(const Vector3& p) {
    const Vector3 toPoint = p - transform()->position();
    // Cosine of the angle off the nose: 1 is dead ahead, 0 is abeam. An AttackDirection of 0.5
    // allows 60 degrees to either side.
    dot = Vector3::Dot(transform()->forward(), toPoint.normalized());
    const float distance = toPoint.magnitude();
    // Tested before the cone, so a far target counts as true whatever its direction.
    if (distance > DistanceAttack) {
        flight->SpeedUp();
        return true;
    }
    if (dot < AttackDirection) {
        // Draws a new launcher while the target is outside the cone, so the next shots may use
        // another weapon.
        WeaponSelected = RandomWeapon();
        return false;
    }
    // Must be set before the break-off below, which clears it again.
    attacking = true;
    // The draw comes first in the condition, so it is made even without a weapon selector. A rate
    // of 49 fires on draws 0 to 49, half of the frames.
    if (Random::Range(0, 100) <= AttackRate && flight->WeaponControl)
        flight->WeaponControl->LaunchWeapon(WeaponSelected);
    // With DistanceAttack at 300 the pilot turns away once closer than 100, after its chance to
    // fire.
    if (distance < DistanceAttack / 3.0f) BreakOff();
    return true;
}

// Starts the turn and its clock. The three draws advance the shared random sequence, so adding or
// reordering one changes what a seeded run does afterwards.
void AIController::BreakOff() {
    AIstate = AIState::TurnPosition;
    // One draw per axis, in order, so a seeded run turns the same way every time.
    directionTurn.x = static_cast<float>(Random::Range(-1, 2));
    directionTurn.y = static_cast<float>(Random::Range(-1, 2));
    directionTurn.z = static_cast<float>(Random::Range(-1, 2));
    timestatetemp = Time::time();
    attacking = false;
}

// Gives up the target and heads home. Idle then holds off new targets until the aircraft is within
// FlyDistance of the centre.
void AIController::GoToCenter() {
    flight->PositionTarget = BattlePosition;
    timestatetemp = Time::time();
    Target = nullptr;
    AIstate = AIState::Idle;
}

// Measures in three dimensions, so climbing too high counts as straying. A distance equal to
// FlyDistance is still inside, which agrees with the test that ends Idle.
bool AIController::OutsideBattleArea() const {
    return Vector3::Distance(transform()->position(), BattlePosition) > FlyDistance;
}

// With four launchers the result is 0 to 3, as the upper bound is left out; without a flight model
// or selector it is 0 and no draw is made.
int AIController::RandomWeapon() const {
    const WeaponController* weapons = flight ? flight->WeaponControl.get() : nullptr;
    return weapons ? Random::Range(0, static_cast<int>(weapons->WeaponLists.size())) : 0;
}

}  // namespace game
