#include "game/bot/BotPilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/Describe.h"
#include "engine/core/Scratch.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/bot/BotRun.h"
#include "game/combat/DamageManager.h"
#include "game/combat/FlightOnHit.h"
#include "game/flight/FlightSystem.h"
#include "game/flight/MoverBullet.h"
#include "game/flight/MoverMissile.h"
#include "game/flight/PlayerController.h"
#include "game/flight/WeaponController.h"
#include "game/flight/WeaponLauncher.h"
#include "game/mission/MissionInfo.h"
#include "game/mission/Progress.h"
#include "game/mission/Ring.h"
#include "game/mission/Target.h"

namespace game {

using engine::GameObject;
using engine::Mathf;
using engine::Physics;
using engine::Vector2;
using engine::Vector3;

namespace {

// 180 / pi to the nearest float. Mathf::Rad2Deg, 180 over pi as a float, lies a step below it; the
// bot's seeded flights are the ones this value gives.
constexpr float kRad2Deg = 57.29578f;
constexpr float kRetargetSeconds = 0.5f;
constexpr float kCourseFireRange = 950.0f;    // metres: the tracers fly 1000
constexpr float kCourseTargetRadius = 15.0f;  // the training target's trigger, 34 m across
constexpr float kKeepTarget = 0.7f;           // a new target must be this much cheaper to take over
constexpr float kObstacleSeconds = 1.5f;      // solids this close along the nose mean climbing now
constexpr float kFloorSeconds = 3.0f;         // a dive may not reach the floor sooner than this
constexpr float kRunFloorSeconds = 2.5f;      // nor, on a run at a ground target, sooner than this
constexpr float kRefuelFull = 95.0f;          // a pickup fills the tank: once past this the refuel is done
constexpr float kPickupFloor = 8.0f;          // the lowest the bot goes to fly through a pickup
constexpr float kGroundTargetFloor = 25.0f;   // the lowest it dives on a bunker or a gun
constexpr float kFarTarget = 1000.0f;         // full throttle beyond this, none inside it
constexpr float kDefaultProjectileSpeed = 500.0f;
constexpr float kMaxBank = 50.0f;    // in gentle turns
constexpr float kAimDegrees = 8.0f;  // off the nose, where aiming starts
constexpr float kHardTurn = 25.0f;   // degrees of heading still to turn that make a hard turn
constexpr float kTurnBank = 80.0f;
constexpr float kTurnPull = 0.75f;
constexpr float kBankPerDrag = 131.0f;  // degrees of bank a steady full drag holds against the levelling
constexpr float kClimbPerDrag = 87.0f;  // degrees of climb likewise
constexpr float kRunHeight = 150.0f;    // metres over a target that holds still, where a run on it starts
constexpr float kDiveFrom = 900.0f;     // metres short of it, where the dive starts
constexpr float kSlowTarget = 20.0f;    // metres per second
constexpr float kJetRadius = 5.0f;      // the same for a jet, wings and all
constexpr float kLeadWithin = 20.0f;    // degrees off the nose inside which a moving jet is led
constexpr float kTargetRadius = 3.0f;   // metres around a target's middle that a shot still hits
constexpr float kMissileCheckSeconds = 0.1f;
constexpr float kMissileBreakRange = 350.0f;  // metres: a homing missile nearer than this is dodged
constexpr float kEvadeSeconds = 1.0f;         // a break turn when hit
constexpr float kEvadeEvery = 4.0f;           // and not again sooner, so that the hunt goes on
constexpr float kExtendFrom = 450.0f;         // metres: a point this near and off to the side is out of reach
constexpr float kExtendTo = 800.0f;           // far enough to turn round and line up
constexpr float kRayReach = 5000.0f;          // metres a ray down or to a pickup looks
constexpr int kRaySteps = 6;                  // see-through hits a ray steps past at most
constexpr float kStepPast = 0.05f;            // metres past each, so that the next ray starts beyond it

float Clamp1(float v) { return Mathf::Clamp(v, -1.0f, 1.0f); }

Vector3 Flat(const Vector3& v) { return {v.x, 0.0f, v.z}; }

// A direction with the given heading (from a horizontal vector) and pitch in degrees.
Vector3 WithPitch(const Vector3& heading, float pitchDegrees) {
    const Vector3 flat = Flat(heading).normalized();
    const float p = pitchDegrees / kRad2Deg;
    return flat * std::cos(p) + Vector3::up * std::sin(p);
}

bool IsAircraft(const GameObject& object) { return object.GetComponent<FlightSystem>() != nullptr; }

bool IsBunker(const GameObject& object) {
    const auto* damage = object.GetComponent<DamageManager>();
    return damage && damage->Arrow;
}

// Metres along a ray to the first solid, or reach when there is none. Rays see triggers too (the
// flight area, pickups, rings) and shots in flight (its own, mostly): it steps through them, and
// through whatever passes(hit, metres so far) lets by, a few times over.
template <class Passes>
float FirstSolid(Vector3 origin, const Vector3& direction, float reach, const Passes& passes) {
    float travelled = 0.0f;
    for (int i = 0; i < kRaySteps && travelled < reach; ++i) {
        const auto hit = Physics::Raycast(origin, direction, reach - travelled);
        if (!hit) return reach;
        travelled += hit->distance;
        if (!hit->collider->isTrigger && !hit->collider->CompareTag("Bullet") && !passes(*hit, travelled))
            return travelled;
        origin = hit->point + direction * kStepPast;
        travelled += kStepPast;
    }
    return reach;
}

}  // namespace

void BotPilot::Describe(engine::TypeInfo<BotPilot>& t) {
    t.Field("Seed", &BotPilot::Seed);
    t.Field("FuelLow", &BotPilot::FuelLow);
    t.Field("SafeAltitude", &BotPilot::SafeAltitude);
    t.Field("LookAhead", &BotPilot::LookAhead);
    t.Field("FireRange", &BotPilot::FireRange);
    t.Field("FireAngle", &BotPilot::FireAngle);
    t.Method("OnDead", &BotPilot::OnDead);
}

void BotPilot::Start() {
    controls_ = GetComponent<PlayerController>();
    flight_ = GetComponent<FlightSystem>();
    weapons_ = GetComponent<WeaponController>();
    health_ = GetComponent<DamageManager>();
    body_ = GetComponent<engine::Rigidbody>();
    if (!controls_ || !flight_) {
        engine::Debug::LogWarning("BotPilot on '", name(),
                                  "': no PlayerController and FlightSystem on its object; it flies nothing");
    }
    random_ = Seed != 0 ? static_cast<std::uint32_t>(Seed) : 1u;
    lastHealth_ = health_ ? health_->HP : 0;
    FindScenePieces();
}

void BotPilot::FindScenePieces() {
    engine::Scratch<GameObject*> bounds;
    GameObject::FindGameObjectsWithTag("Bound", *bounds);
    for (GameObject* object : *bounds) {
        if (auto* box = object->GetComponent<engine::BoxCollider>()) {
            bound_ = box;
            areaCentre_ = object->transform()->TransformPoint(box->center);
            break;
        }
        if (auto* sphere = object->GetComponent<engine::SphereCollider>()) {
            bound_ = sphere;
            areaCentre_ = object->transform()->TransformPoint(sphere->center);
            break;
        }
    }
    if (!bound_) {
        engine::Debug::LogWarning(
            "BotPilot on '", name(),
            "': no flight area (an object tagged \"Bound\" with a box or sphere collider); it flies without one");
    }
    const MissionInfo* mission = MissionInfo::instance.get();
    invasion_ = mission && mission->mission == MissionInfo::Mission::Invasion;
    for (DamageManager* damage : FindObjectsOfType<DamageManager>()) {
        if (damage->gameObject()->name() == "Bunker") bunkers_.emplace_back(damage);
    }
    for (engine::Button* button : FindObjectsOfType<engine::Button>()) {
        for (const engine::EventListener& listener : button->OnClick.listeners()) {
            if (listener.method == "SwitchWeapon") switchButton_ = button;
        }
    }
    patrolPoint_ = areaCentre_;
}

// Where the fingers go: clear of every button, as a player's thumbs would be, so that steering and
// firing never click one. Buttons are laid out by then (a frame after the level starts).
void BotPilot::PlaceFingers() {
    const auto w = static_cast<float>(engine::Screen::width());
    const auto h = static_cast<float>(engine::Screen::height());
    std::vector<engine::Rect> keepOut;
    for (engine::Button* button : FindObjectsOfType<engine::Button>()) {
        const auto* rect = button->GetComponent<engine::RectTransform>();
        if (!rect || !rect->laidOut()) continue;
        Vector2 c[4];
        rect->GetScreenCorners(c);
        const float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
        const float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
        keepOut.emplace_back(x0, y0, x1 - x0, y1 - y0);
    }
    const auto clear = [&](Vector2 p, float margin) {
        for (const engine::Rect& r : keepOut) {
            if (p.x >= r.x - margin && p.x <= r.x + r.width + margin && p.y >= r.y - margin &&
                p.y <= r.y + r.height + margin)
                return false;
        }
        return true;
    };
    const auto pick = [&](std::initializer_list<Vector2> candidates, float margin, const char* what) {
        for (const Vector2& p : candidates) {
            if (clear(p, margin)) return p;
        }
        engine::Debug::LogWarning("BotPilot on '", name(), "': every place for the ", what, " finger lies on a button");
        return *candidates.begin();
    };
    // The steering finger stays above the throttle strip (50 px) and below the top strip (100 px).
    const float margin = BotFingers::kRehomeDistance + 10.0f;
    const Vector2 home = pick({{w * 0.25f, h * 0.5f},
                               {w * 0.25f, h * 0.4f},
                               {w * 0.15f, h * 0.45f},
                               {w * 0.35f, h * 0.55f},
                               {w * 0.25f, h * 0.65f}},
                              margin, "steering");
    const Vector2 fire = pick({{w * 0.75f, h * 0.5f},
                               {w * 0.75f, h * 0.3f},
                               {w * 0.65f, h * 0.6f},
                               {w * 0.9f, h * 0.5f},
                               {w * 0.6f, h * 0.2f}},
                              4.0f, "fire");
    fingers_.Begin(engine::Screen::width(), engine::Screen::height(), Progress::IsGyroControl(), home, fire);
}

void BotPilot::OnDisable() {
    if (placed_) fingers_.Release();
}

// How the flight ended, as the player saw it: the fuel bar empty, another's shot, the out-of-area
// countdown run out, or the ground.
void BotPilot::OnDead(GameObject* killer) {
    const MissionInfo* mission = MissionInfo::instance.get();
    const auto* hits = GetComponent<FlightOnHit>();
    if (mission && mission->FuelEnd) {
        BotRun::EndFlight(BotRun::Ending::OutOfFuel);
    } else if (killer != gameObject()) {
        BotRun::EndFlight(BotRun::Ending::ShotDown);
    } else if (hits && hits->isOutOfBound() && hits->timerOutOfBound() <= 0.0f) {
        BotRun::EndFlight(BotRun::Ending::OutOfArea);
    } else {
        BotRun::EndFlight(BotRun::Ending::Crashed);
    }
}

float BotPilot::NextRandom() {
    // xorshift32: the bot's own sequence, so its choices don't draw from the game's random numbers.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    return static_cast<float>(random_ >> 8) / static_cast<float>(1u << 24);
}

void BotPilot::Update() {
    if (!controls_ || !flight_) return;
    if (const MissionInfo* mission = MissionInfo::instance.get()) BotRun::Observe(*mission);
    ++frames_;
    if (!placed_) {
        if (frames_ < 3) return;
        PlaceFingers();
        placed_ = true;
    }
    // Paused, shot down, out of fuel, or on an instruction screen: hands off.
    if (engine::Time::timeScale() == 0.0f || !controls_->Active || !controls_->isActiveAndEnabled() ||
        !flight_->isActiveAndEnabled()) {
        if (mode_ != Mode::Waiting) fingers_.Release();
        mode_ = Mode::Waiting;
        firing_ = false;
        return;
    }

    Sight s;
    s.position = transform()->position();
    s.forward = transform()->forward();
    s.velocity = body_ ? body_->velocity() : s.forward * (flight_->Speed + flight_->MoveSpeed);
    s.speed = std::max(s.velocity.magnitude(), 1.0f);

    floor_ = SafeAltitude;
    floorSeconds_ = kFloorSeconds;
    const Vector3 decided = Decide(s, floor_);  // may lower the floor
    const Vector3 want = KeepAltitude(s, decided, floor_);
    want_ = want;
    fingers_.Steer(SteerToward(want));
    firing_ = mode_ == Mode::Attack ? OnTarget(s) : JetLocked();  // a lock is worth a missile on any errand
    fingers_.Fire(firing_);
    if (mode_ == Mode::Attack) {
        const float distance = (aim_ - s.position).magnitude();
        if (distance > kFarTarget * 1.2f) fingers_.SetThrottle(1.0f);
        if (distance < kFarTarget * 0.8f) fingers_.SetThrottle(0.0f);
    }
    ChooseWeapon(s);
    fingers_.Apply();
}

// The modes in their order of priority: the first that has something to do steers.
Vector3 BotPilot::Decide(const Sight& s, float& floor) {
    altitude_ = HeightOver(s.position, kRayReach);
    const float ground = s.position.y - altitude_;
    if (const auto want = ClimbOverObstacle(s)) return *want;
    if (const auto want = ReturnToArea(s, ground)) return *want;
    if (const auto want = DodgeMissile(s)) return *want;
    if (const auto want = Refuel(s, floor)) return *want;
    if (const auto want = BreakWhenHit()) return *want;
    pickup_ = nullptr;
    extending_ = extending_ && mode_ == Mode::Attack;
    if (const auto want = FlyThroughRing(s)) return *want;
    if (const auto want = Attack(s, floor)) return *want;
    return Patrol(s, ground);
}

// Something solid right ahead (a building, a hill, another jet): climb over it, wings level.
std::optional<Vector3> BotPilot::ClimbOverObstacle(const Sight& s) {
    const float reach = s.speed * kObstacleSeconds;
    const bool blocked = ClearAhead(s, reach) < reach;
    if (!blocked) return std::nullopt;
    mode_ = Mode::Climb;
    return WithPitch(s.forward, 40.0f);
}

// The edge of the flight area ahead (the ground has its own rules): turn back toward its middle
// at cruise height.
std::optional<Vector3> BotPilot::ReturnToArea(const Sight& s, float ground) {
    const Vector3 ahead = s.position + Flat(s.forward).normalized() * (s.speed * LookAhead);
    if (!bound_ || (Inside(s.position) && Inside(ahead))) return std::nullopt;
    mode_ = Mode::ReturnToArea;
    extending_ = false;  // the turn back lines it up anew
    const Vector3 point(areaCentre_.x, ground + kCruiseHeight, areaCentre_.z);
    const Vector3 to = point - s.position;
    return Flat(to).magnitude() > 1.0f ? to.normalized() : s.forward;
}

// A missile homing on the jet: break across its path, so that it falls out of its seeker's cone.
std::optional<Vector3> BotPilot::DodgeMissile(const Sight& s) {
    missileCheckIn_ -= engine::Time::deltaTime();
    if (missileCheckIn_ <= 0.0f) {
        missileCheckIn_ = kMissileCheckSeconds;
        threat_ = IncomingMissile(s);
    }
    const GameObject* missile = threat_.get();
    if (!missile) return std::nullopt;
    const Vector3 from = missile->transform()->position() - s.position;
    // Not on the way to a pickup: each break there costs the run to the ring, and an empty tank
    // ends the level where a missile only costs health.
    const bool near = from.magnitude() < kMissileBreakRange;
    if (!near || mode_ == Mode::Refuel) return std::nullopt;
    mode_ = Mode::Evade;
    // Turn toward the side the missile is already off to; a missile dead behind picks the turn in hand.
    const Vector3 across = Vector3::Cross(Vector3::up, Flat(from)).normalized();
    const float side = Vector3::Dot(across, Flat(s.forward)) >= 0.0f ? 1.0f : -1.0f;
    return WithPitch(across * side, 10.0f);
}

// Low on fuel: through the nearest pickup, until the tank is full again.
std::optional<Vector3> BotPilot::Refuel(const Sight& s, float& floor) {
    const MissionInfo* mission = MissionInfo::instance.get();
    const float fuel = mission ? mission->planeFuel : 100.0f;
    const bool low = fuel < FuelLow || (mode_ == Mode::Refuel && fuel < kRefuelFull);
    if (!low) return std::nullopt;
    if (!pickup_ || !pickup_->activeInHierarchy()) pickup_ = NearestFuel(s);
    if (!pickup_) return std::nullopt;
    mode_ = Mode::Refuel;
    const Vector3 at = pickup_->transform()->position();
    floor = Mathf::Clamp(HeightOver(at, kRayReach) - 2.0f, kPickupFloor, SafeAltitude);
    // Down to the pickup's height with a third of the way to go, then level into it.
    const Vector3 level = Approach(s, at, 0.0f);
    if (extending_) return level;
    const float flat = Flat(at - s.position).magnitude();
    return WithPitch(level, std::atan((at.y - s.position.y) / std::max(flat * 0.3f, 40.0f)) * kRad2Deg);
}

// Just hit: break hard for a moment, up and round, to spoil the shooter's aim.
std::optional<Vector3> BotPilot::BreakWhenHit() {
    const float dt = engine::Time::deltaTime();
    const int health = health_ ? health_->HP : 0;
    if (health < lastHealth_ && evadeWait_ <= 0.0f) {
        evadeFor_ = kEvadeSeconds;
        evadeWait_ = kEvadeEvery;
    }
    lastHealth_ = health;
    evadeWait_ -= dt;
    if (evadeFor_ <= 0.0f) return std::nullopt;
    evadeFor_ -= dt;
    mode_ = Mode::Evade;
    return WithPitch(transform()->right() * turnSign_, 15.0f);
}

// The nearest target worth the trip, led by its speed: a jet on the move is turned with, what holds
// still (a gun, a bunker, a jet at rest) is come at from far enough to line up.
std::optional<Vector3> BotPilot::Attack(const Sight& s, float& floor) {
    retargetIn_ -= engine::Time::deltaTime();
    if (!target_ || !target_->activeInHierarchy() || retargetIn_ <= 0.0f) {
        ChooseTarget(s);
        retargetIn_ = kRetargetSeconds;
    }
    GameObject* target = target_.get();
    if (!target) return std::nullopt;
    mode_ = Mode::Attack;
    aim_ = LeadPoint(s, *target);
    if (!IsAircraft(*target)) {
        floor = std::min(floor, kGroundTargetFloor);
        floorSeconds_ = kRunFloorSeconds;
    }
    const auto* body = target->GetComponent<engine::Rigidbody>();
    if (!body || body->velocity().magnitude() < kSlowTarget) return Approach(s, aim_, kRunHeight);
    extending_ = false;
    // Far off the nose, chase the jet itself: the lead point swings too fast to turn after.
    const Vector3 at = target->transform()->position();
    const Vector3 to = Vector3::Angle(s.forward, at - s.position) > kLeadWithin ? at - s.position : aim_ - s.position;
    return to.magnitude() > 1.0f ? to.normalized() : s.forward;
}

// The ring the course's arrow points at: straight through its middle, coming round to it when it
// lies inside the turn.
std::optional<Vector3> BotPilot::FlyThroughRing(const Sight& s) {
    const MissionInfo* mission = MissionInfo::instance.get();
    GameObject* ring = mission ? mission->ObjecttoPoint.get() : nullptr;
    if (!ring || !ring->activeInHierarchy() || !ring->GetComponent<Ring>()) return std::nullopt;
    if (mode_ != Mode::Ring) extending_ = false;
    mode_ = Mode::Ring;
    target_ = nullptr;
    return Approach(s, ring->transform()->position(), 0.0f);
}

// Nothing to do: wander between points of the area at cruise height.
Vector3 BotPilot::Patrol(const Sight& s, float ground) {
    mode_ = Mode::Patrol;
    patrolFor_ -= engine::Time::deltaTime();
    if (patrolFor_ <= 0.0f || Flat(patrolPoint_ - s.position).magnitude() < kExtendFrom) {
        patrolFor_ = 8.0f + 8.0f * NextRandom();
        const float angle = 2.0f * Mathf::PI * NextRandom();
        const float radius = 400.0f * NextRandom();
        patrolPoint_ = areaCentre_ + Vector3(std::cos(angle), 0.0f, std::sin(angle)) * radius;
    }
    const Vector3 point(patrolPoint_.x, ground + kCruiseHeight, patrolPoint_.z);
    const Vector3 to = point - s.position;
    return Flat(to).magnitude() > 1.0f ? to.normalized() : s.forward;
}

// A point on or near the ground that lies inside the jet's turn would be circled for ever: fly on
// straight until it is far enough behind to turn and come at it nose first, meanwhile climbing or
// sinking to the point's height plus the run height. With a run height it comes in that high over
// the point and dives onto it for the last stretch, so that its nose (and its gun) bears on it.
Vector3 BotPilot::Approach(const Sight& s, const Vector3& point, float runHeight) {
    const Vector3 to = point - s.position;
    const float flat = Flat(to).magnitude();
    const float off = Vector3::Angle(Flat(s.forward), Flat(to));
    if (!extending_ && flat < kExtendFrom && off > 70.0f) extending_ = true;
    if (extending_ && flat > kExtendTo) extending_ = false;
    if (extending_) {
        const float gain = point.y + runHeight - s.position.y;
        return WithPitch(s.forward, Mathf::Clamp(gain / 10.0f, -20.0f, 25.0f));
    }
    if (runHeight > 0.0f && flat > kDiveFrom) {
        const Vector3 above = point + Vector3::up * runHeight - s.position;
        return above.normalized();
    }
    return to.magnitude() > 1.0f ? to.normalized() : s.forward;
}

// Never below the floor, never a dive that reaches it within a few seconds, never steeper than 45°.
Vector3 BotPilot::KeepAltitude(const Sight& s, Vector3 want, float floor) const {
    float pitch = std::asin(Mathf::Clamp(want.y, -1.0f, 1.0f)) * kRad2Deg;
    float lowest;
    if (altitude_ < floor) {
        lowest = Mathf::Lerp(10.0f, 35.0f, (floor - altitude_) / std::max(floor, 1.0f));
    } else {
        const float sink = (altitude_ - floor) / floorSeconds_;
        lowest = -std::asin(Mathf::Clamp(sink / s.speed, 0.0f, 0.7f)) * kRad2Deg;
    }
    pitch = Mathf::Clamp(pitch, lowest, 45.0f);
    const Vector3 heading = Flat(want).magnitude() > 0.05f ? want : s.forward;
    return WithPitch(heading, pitch);
}

// The game levels the wings and the nose by itself (half the way back in half a second) and eases
// every input in over a second, so a steady drag holds an attitude rather than a turn rate: a drag
// of x holds a bank of about kBankPerDrag * x, a drag of y a climb of about kClimbPerDrag * y.
// Steering sets the bank from the heading still to turn, the climb from the height still to gain,
// and adds a little pull in a bank, where it turns the nose round.
Vector2 BotPilot::SteerToward(const Vector3& want) {
    const engine::Transform& t = *transform();
    const Vector3 forward = t.forward();
    const Vector3 f = Flat(forward);
    const Vector3 w = Flat(want);
    float heading = 0.0f;
    if (f.magnitude() > 0.05f && w.magnitude() > 0.05f) heading = Vector3::SignedAngle(f, w, Vector3::up);
    // Straight behind: keep turning the way it already turns instead of dithering.
    if (std::abs(heading) > 160.0f) heading = turnSign_ * std::abs(heading);
    if (std::abs(heading) > 5.0f) turnSign_ = heading > 0.0f ? 1.0f : -1.0f;

    const float bank = std::atan2(-t.right().y, t.up().y) * kRad2Deg;  // right wing down is positive
    const float climb = std::asin(Mathf::Clamp(forward.y, -1.0f, 1.0f)) * kRad2Deg;
    const float climbWant = std::asin(Mathf::Clamp(want.y, -1.0f, 1.0f)) * kRad2Deg;
    const float climbError = climbWant - climb;
    const float dt = engine::Time::deltaTime();
    climbRate_ = dt > 0.0f ? (climb - lastClimb_) / dt : 0.0f;
    lastClimb_ = climb;
    float x;
    float y;
    if (std::abs(heading) > kHardTurn) {
        // A hard turn: near knife edge, where a pull turns the nose round and hardly lifts it; a
        // little less bank to climb, a little more to sink.
        const float side = heading > 0.0f ? 1.0f : -1.0f;
        const float bankWant = side * (kTurnBank - Mathf::Clamp(climbError, -15.0f, 15.0f));
        x = bankWant / kBankPerDrag + (bankWant - bank) / 45.0f;
        y = kTurnPull * Mathf::Clamp01((std::abs(bank) - 20.0f) / 40.0f) * (bank * side > 0.0f ? 1.0f : 0.0f);
    } else {
        const float bankWant = Mathf::Clamp(heading * 2.0f, -kMaxBank, kMaxBank);
        x = bankWant / kBankPerDrag + (bankWant - bank) / 90.0f;
        if (std::abs(heading) < 15.0f) x += heading / 30.0f;  // the last degrees come from the rudder
        const float level = std::max(std::cos(bank / kRad2Deg), 0.5f);
        if (fingers_.tilt()) {
            // Tilt steering levels the wings but not the nose: the phone's tip is a pitch rate.
            y = (climbError / 40.0f - climbRate_ / 50.0f) / level;
        } else {
            y = (climbWant / kClimbPerDrag + climbError / 25.0f) / level;
        }
        y += std::abs(std::sin(bank / kRad2Deg)) * Mathf::Clamp01(std::abs(heading) / 30.0f) * 0.5f;
    }
    // On the last degrees the levelling would hold the nose a little off the point: aim from the
    // jet's own frame, with a slow sum that takes out what is left.
    const Vector3 local = t.InverseTransformDirection(want);
    const Vector2 aimError(std::atan2(local.x, local.z) * kRad2Deg, std::atan2(local.y, local.z) * kRad2Deg);
    if (local.z > 0.0f && aimError.magnitude() < kAimDegrees) {
        aimSum_ = Vector2::ClampMagnitude(aimSum_ + aimError * engine::Time::deltaTime(), 4.0f);
        x += aimError.x / 10.0f + aimSum_.x * 0.15f;
        y += aimError.y / 5.0f + aimSum_.y * 0.3f;
    } else {
        aimSum_ = Vector2::zero;
    }
    return Vector2::ClampMagnitude(Vector2(Clamp1(x), Clamp1(y)), 1.0f);
}

bool BotPilot::OnTarget(const Sight& s) const {
    if (!target_) return false;
    const Vector3 to = aim_ - s.position;
    const float distance = to.magnitude();
    // A training target takes eleven rounds and stands still: worth the gun's whole reach.
    const bool course = target_->GetComponent<Target>() != nullptr;
    if (distance > (course ? kCourseFireRange : FireRange) || distance < 1.0f) return false;
    const WeaponLauncher* launcher = weapons_ ? weapons_->GetCurrentWeapon() : nullptr;
    // The rack locks on whatever jet comes into its cone first: any jet it holds is worth a missile.
    if (launcher && launcher->Seeker) {
        const GameObject* locked = launcher->target.get();
        if (!locked || launcher->Ammo <= 0) return false;
        // A gun on a bunker's roof is as good: the blast reaches the bunker.
        return locked == target_.get() || IsAircraft(*locked) || locked->transform()->IsChildOf(target_->transform());
    }
    const float radius = IsAircraft(*target_) ? kJetRadius : course ? kCourseTargetRadius : kTargetRadius;
    const float allowed = FireAngle + std::atan(radius / distance) * kRad2Deg;
    return Vector3::Angle(s.forward, to) < allowed;
}

bool BotPilot::JetLocked() const {
    const WeaponLauncher* launcher = weapons_ ? weapons_->GetCurrentWeapon() : nullptr;
    if (!launcher || !launcher->Seeker || launcher->Ammo <= 0) return false;
    const GameObject* locked = launcher->target.get();
    return locked && IsAircraft(*locked);
}

bool BotPilot::Inside(const Vector3& point) const { return bound_ && bound_->ContainsPoint(point); }

float BotPilot::HeightOver(const Vector3& point, float reach) const {
    return FirstSolid(point, Vector3::down, reach, [](const engine::RaycastHit&, float) { return false; });
}

float BotPilot::ClearAhead(const Sight& s, float reach) const {
    const GameObject* target = target_.get();
    // The target itself may be dived on until the last second.
    return FirstSolid(s.position, s.velocity.normalized(), reach, [&](const engine::RaycastHit& hit, float travelled) {
        const GameObject* object = hit.collider->gameObject();
        const bool isTarget = target && (object == target || object->transform()->IsChildOf(target->transform()));
        return isTarget && travelled > s.speed;
    });
}

// The nearest missile that homes on this jet and is closing on it.
GameObject* BotPilot::IncomingMissile(const Sight& s) const {
    engine::Scratch<GameObject*> projectiles;
    GameObject::FindGameObjectsWithTag("Bullet", *projectiles);
    GameObject* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    for (GameObject* projectile : *projectiles) {
        const auto* missile = projectile->GetComponent<MoverMissile>();
        if (!missile || missile->Target.get() != gameObject()) continue;
        const Vector3 from = projectile->transform()->position() - s.position;
        const float distance = from.magnitude();
        if (distance < nearestDistance && Vector3::Dot(projectile->transform()->forward(), from) < 0.0f) {
            nearest = projectile;
            nearestDistance = distance;
        }
    }
    return nearest;
}

GameObject* BotPilot::NearestFuel(const Sight& s) const {
    engine::Scratch<GameObject*> pickups;
    GameObject::FindGameObjectsWithTag("Fuel", *pickups);
    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (GameObject* pickup : *pickups) {
        const float d = (pickup->transform()->position() - s.position).magnitude();
        if (d < bestDistance && (!bound_ || Inside(pickup->transform()->position()))) {
            best = pickup;
            bestDistance = d;
        }
    }
    return best;
}

// Distance, made dearer for what lies off the nose: the nearest target that is also easy to reach.
float BotPilot::TargetCost(const Sight& s, GameObject& candidate) const {
    const Vector3 to = candidate.transform()->position() - s.position;
    const float distance = to.magnitude();
    const float facing = distance > 1.0f ? Vector3::Dot(to / distance, s.forward) : 1.0f;
    return distance * (1.6f - 0.6f * facing);
}

void BotPilot::ChooseTarget(const Sight& s) {
    GameObject* best = nullptr;
    float bestCost = std::numeric_limits<float>::max();
    const auto consider = [&](GameObject* candidate) {
        if (!candidate || !candidate->activeInHierarchy()) return;
        if (bound_ && !Inside(candidate->transform()->position())) return;  // not worth leaving the area for
        const float cost = TargetCost(s, *candidate);
        if (cost < bestCost) {
            best = candidate;
            bestCost = cost;
        }
    };
    // Invasion: the bunkers still marked by their arrow are the mission.
    if (invasion_) {
        for (const auto& bunker : bunkers_) {
            if (bunker && bunker->Arrow && bunker->Arrow->activeInHierarchy()) consider(bunker->gameObject());
        }
    }
    // A training course: the target its arrow points at is the one to shoot.
    if (const MissionInfo* mission = MissionInfo::instance.get()) {
        GameObject* shown = mission->ObjecttoPoint.get();
        if (shown && shown->activeInHierarchy() && shown->GetComponent<Target>()) {
            target_ = shown;
            return;
        }
    }
    if (!best) {
        // Aircraft first: they are the kills; guns on the ground only when the sky is empty.
        engine::Scratch<GameObject*> enemies;
        GameObject::FindGameObjectsWithTag("Enemy", *enemies);
        for (GameObject* enemy : *enemies) {
            if (IsAircraft(*enemy)) consider(enemy);
        }
        if (!best) {
            for (GameObject* enemy : *enemies) consider(enemy);
        }
    }
    GameObject* current = target_.get();
    if (current && best && current != best && current->activeInHierarchy() &&
        TargetCost(s, *current) * kKeepTarget <= bestCost) {
        return;
    }
    target_ = best;
}

Vector3 BotPilot::LeadPoint(const Sight& s, GameObject& aim) const {
    const Vector3 at = aim.transform()->position();
    const auto* body = aim.GetComponent<engine::Rigidbody>();
    const Vector3 velocity = body ? body->velocity() : Vector3::zero;
    float speed = kDefaultProjectileSpeed;
    if (const WeaponLauncher* launcher = weapons_ ? weapons_->GetCurrentWeapon() : nullptr) {
        if (launcher->Seeker) return at;  // the missile homes by itself
        if (GameObject* projectile = launcher->Missile.get()) {
            if (const auto* mover = projectile->GetComponent<MoverBullet>(); mover && mover->Speed > 1.0f)
                speed = mover->Speed;
        }
    }
    Vector3 point = at;
    for (int i = 0; i < 3; ++i) point = at + velocity * ((point - s.position).magnitude() / speed);
    return point;
}

// Missiles for aircraft while the rack has any, the gun for the rest: a tap on the HUD's switch
// button, when the level has one.
void BotPilot::ChooseWeapon(const Sight& s) {
    switchWait_ -= engine::Time::deltaTime();
    if (!switchButton_ || !weapons_ || fingers_.tapping() || switchWait_ > 0.0f) return;
    const WeaponLauncher* current = weapons_->GetCurrentWeapon();
    if (!current) return;
    // A rack reloads only while it is the weapon in hand, so an empty rack is kept in hand too: it
    // is full again five seconds on, and the gun seldom brings a fast jet down meanwhile.
    bool missiles = false;
    for (const auto& launcher : weapons_->WeaponLists) {
        if (launcher && launcher->Seeker && (launcher->Ammo > 0 || launcher->AmmoMax > 0)) missiles = true;
    }
    const GameObject* target = target_.get();
    // Bunkers too: a missile's blast takes a third of one, a whole run of the gun a little more.
    const bool wantMissiles = missiles && target && (IsAircraft(*target) || IsBunker(*target)) &&
                              (current->Seeker || (target->transform()->position() - s.position).magnitude() > 200.0f);
    if (current->Seeker == wantMissiles) return;
    if (!switchButton_->IsInteractable()) return;
    const auto* rect = switchButton_->GetComponent<engine::RectTransform>();
    if (!rect || !rect->laidOut()) return;
    Vector2 c[4];
    rect->GetScreenCorners(c);
    fingers_.Tap((c[0] + c[2]) * 0.5f);
    switchWait_ = 1.0f;
}

}  // namespace game
