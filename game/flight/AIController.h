#pragma once

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Core.h"

namespace engine {
template <class E>
struct EnumNames;
}

namespace game {

class BattleCenter;
class FlightSystem;

enum class AIState { Idle = 0, Patrol = 1, Attacking = 2, TurnPosition = 3 };
enum class TargetBehavior { Static = 0, Moving = 1, Flying = 2 };

// An AI pilot: puts its flight model on autopilot, takes a target among the hunted tags, flies at it,
// fires when it is in front and in range, breaks off in a random direction, and returns to its
// battle area when it strays too far.
class AIController final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<AIController>& t);

    engine::SmallVector<std::string, 2> TargetTag;  // copied without the heap: copies are recycled
    engine::Ref<engine::GameObject> Target;
    float TimeToLock = 0.0f;                                 // seconds after start before targets may be taken
    float AttackDirection = 0.5f;                            // least cosine between nose and target to fire
    float DistanceLock = std::numeric_limits<float>::max();  // farthest target to take
    float DistanceAttack = 300.0f;                           // farthest target to fire at
    engine::Vector3 BattlePosition = engine::Vector3::zero;  // CenterOfBattle's position, each frame
    engine::Ref<BattleCenter> CenterOfBattle;
    float FlyDistance = 1000.0f;  // radius of the battle area
    AIState AIstate = AIState::Patrol;
    int WeaponSelected = 0;  // launcher to fire
    // Chance in percent of firing on each frame the target is in the cone: a draw of 0..99 at or below
    // it fires, so even 0 fires one frame in a hundred.
    int AttackRate = 100;
    float timestatetemp = 0.0f;    // when the current state began
    float timetolockcount = 0.0f;  // when the pilot started
    engine::Ref<FlightSystem> flight;
    bool attacking = false;                                 // the target was in the cone since the last break-off
    engine::Vector3 directionTurn = engine::Vector3::zero;  // break-off direction, each axis -1, 0 or 1
    TargetBehavior targetHavior = TargetBehavior::Static;
    engine::Vector3 targetpositionTemp = engine::Vector3::zero;  // the target's position last frame
    float dot = 0.0f;                                            // last cosine between nose and target

    // Callbacks
    void Start() override;
    void Update() override;

    // Fires when p is in the cone and in range; boosts when out of range. False when in range but
    // outside the cone.
    bool ShootAt(const engine::Vector3& p);

private:
    void WatchTarget();
    void Patrol(float now);
    void Attack(float now);
    void TurnAway(float now);
    void BreakOff();
    void GoToCenter();
    bool OutsideBattleArea() const;
    int RandomWeapon() const;

};

}  // namespace game

template <>
struct engine::EnumNames<game::AIState> {
    static constexpr std::pair<const char*, int> values[] = {
        {"Idle", 0}, {"Patrol", 1}, {"Attacking", 2}, {"TurnPosition", 3}};
};

template <>
struct engine::EnumNames<game::TargetBehavior> {
    static constexpr std::pair<const char*, int> values[] = {{"Static", 0}, {"Moving", 1}, {"Flying", 2}};
};
