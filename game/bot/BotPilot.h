#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Core.h"
#include "game/bot/BotFingers.h"

namespace engine {
class Button;
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

class DamageManager;
class FlightSystem;
class PlayerController;
class WeaponController;
class WeaponLauncher;

// A stand-in for the player on the player's jet. It reads the level as a player reads the screen
// (enemies, bunkers still marked by their arrow, fuel pickups, the flight area, the ground, its own
// fuel and health) and flies only through the fingers or tilt a person would use (BotFingers).
// Priorities: clear the ground and buildings ahead, stay inside the flight area, refuel when low
// (an empty tank ends the level), dodge a missile homing on it and break away for a moment when
// hit, else fly through a course's ring or hunt the nearest target (a course's target, bunkers first
// in Invasion), leading it and firing when the nose is on, with missiles at jets.
class BotPilot final : public engine::Behaviour {
public:
    enum class Mode { Waiting, Climb, ReturnToArea, Evade, Refuel, Ring, Attack, Patrol };

    static void Describe(engine::TypeInfo<BotPilot>& t);

    int Seed = 1;                // the patrol's turns; with the engine's seed a run repeats exactly
    float FuelLow = 60.0f;       // goes for a pickup below this
    float SafeAltitude = 60.0f;  // metres over what lies below, kept except to take a pickup
    float LookAhead = 5.0f;      // seconds of flight ahead checked against the flight area's edge
    float FireRange = 700.0f;    // metres
    float FireAngle = 1.0f;      // degrees between the nose and the lead point, widened for near targets

    // Callbacks
    void Start() override;
    void Update() override;
    void OnDisable() override;                // the fingers lift
    void OnDead(engine::GameObject* killer);  // the message "OnDead": how the flight ended goes to BotRun

    // Queries
    Mode mode() const { return mode_; }
    engine::GameObject* target() const { return target_.get(); }
    bool firing() const { return firing_; }
    const BotFingers& fingers() const { return fingers_; }
    float altitude() const { return altitude_; }           // over what lies below, as the last ray saw it
    const engine::Vector3& want() const { return want_; }  // the direction it last steered for
    bool extending() const { return extending_; }          // flying on, away from a point too near to turn onto
    float floor() const { return floor_; }                 // this frame's lowest height over the ground

    static constexpr float kCruiseHeight = 250.0f;  // over the ground, when patrolling or returning

private:
    struct Sight {
        engine::Vector3 position;
        engine::Vector3 forward;
        engine::Vector3 velocity;
        float speed = 0.0f;
    };

    void FindScenePieces();
    void PlaceFingers();
    bool Inside(const engine::Vector3& point) const;
    float HeightOver(const engine::Vector3& point, float reach) const;  // metres to the first solid below
    float ClearAhead(const Sight& s, float reach) const;                // metres to the first solid ahead
    engine::GameObject* NearestFuel(const Sight& s) const;
    engine::GameObject* IncomingMissile(const Sight& s) const;
    void ChooseTarget(const Sight& s);
    float TargetCost(const Sight& s, engine::GameObject& candidate) const;
    engine::Vector3 LeadPoint(const Sight& s, engine::GameObject& aim) const;
    engine::Vector3 Decide(const Sight& s, float& floor);  // the first mode, by priority, that has something to do
    // The modes, each steering when it applies: nothing when it does not
    std::optional<engine::Vector3> ClimbOverObstacle(const Sight& s);
    std::optional<engine::Vector3> ReturnToArea(const Sight& s, float ground);
    std::optional<engine::Vector3> DodgeMissile(const Sight& s);
    std::optional<engine::Vector3> Refuel(const Sight& s, float& floor);  // may lower the floor to the pickup
    std::optional<engine::Vector3> BreakWhenHit();
    std::optional<engine::Vector3> FlyThroughRing(const Sight& s);        // a training course's ring shown by its arrow
    std::optional<engine::Vector3> Attack(const Sight& s, float& floor);  // may lower the floor for a ground target
    engine::Vector3 Patrol(const Sight& s, float ground);
    engine::Vector3 Approach(const Sight& s, const engine::Vector3& point, float runHeight);
    engine::Vector3 KeepAltitude(const Sight& s, engine::Vector3 want, float floor) const;
    engine::Vector2 SteerToward(const engine::Vector3& want);
    bool OnTarget(const Sight& s) const;
    bool JetLocked() const;  // the missile rack in hand holds a jet
    void ChooseWeapon(const Sight& s);
    float NextRandom();  // 0..1, the bot's own sequence

    engine::Ref<PlayerController> controls_;
    engine::Ref<FlightSystem> flight_;
    engine::Ref<WeaponController> weapons_;
    engine::Ref<DamageManager> health_;
    engine::Ref<engine::Rigidbody> body_;
    engine::Ref<engine::Collider> bound_;
    engine::Vector3 areaCentre_;
    std::vector<engine::Ref<DamageManager>> bunkers_;
    engine::Ref<engine::Button> switchButton_;

    BotFingers fingers_;
    Mode mode_ = Mode::Waiting;
    engine::Ref<engine::GameObject> target_;
    engine::Ref<engine::GameObject> pickup_;
    engine::Ref<engine::GameObject> threat_;  // a missile homing on the jet
    engine::Vector3 aim_;
    engine::Vector3 want_;
    engine::Vector3 patrolPoint_;
    bool firing_ = false;
    bool invasion_ = false;
    bool placed_ = false;
    bool extending_ = false;  // flying on, away from a point too near to turn onto
    bool loggedNoBound_ = false;
    int frames_ = 0;
    float altitude_ = 0.0f;
    float floor_ = 0.0f;         // this frame's lowest height over the ground
    float floorSeconds_ = 0.0f;  // and how soon a dive may reach it
    float retargetIn_ = 0.0f;
    float patrolFor_ = 0.0f;
    float switchWait_ = 0.0f;
    float evadeFor_ = 0.0f;
    float missileCheckIn_ = 0.0f;
    float evadeWait_ = 0.0f;
    int lastHealth_ = 0;
    engine::Vector2 aimSum_;  // degrees times seconds the nose has stayed off the point
    float turnSign_ = 1.0f;
    float lastClimb_ = 0.0f;  // degrees, the frame before
    float climbRate_ = 0.0f;  // degrees per second  // the way a turn from straight behind goes
    std::uint32_t random_ = 1;
};

}  // namespace game
