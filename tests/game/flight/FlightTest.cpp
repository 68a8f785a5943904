// The flight model on real Bullet bodies in the engine's frame loop: frames of one fixed step each.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Core.h"
#include "engine/net/NetworkSession.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/flight/FlightSystem.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Rigidbody;
using engine::Vector2;
using engine::Vector3;
using game::FlightSystem;
using testing_support::TestWorld;

// Feeds the flight model as the player controls do: once per frame.
class Stick final : public engine::Behaviour {
public:
    // Input goes in once per frame, whereas the model's decays run once per physics step. The
    // expected rates below count on the two being equal in number, which OneStepFrames provides.
    void Update() override {
        flight->AxisControl(axis);
        flight->TurnControl(turn);
    }
    // Not owned, and used without a null check, so it must be set before the first frame runs;
    // StickOn does that. It points to a component on the same object.
    FlightSystem* flight = nullptr;
    Vector2 axis;
    float turn = 0;
};

// A frame as long as the 0.02 s physics step makes world.Step(n) run n physics steps, so the tests
// can work out decays from the number of frames.
TestWorld::Options OneStepFrames() {
    TestWorld::Options options;
    options.frameDelta = 0.02f;
    return options;
}

class FlightTest : public testing::Test {
protected:
    // A fixture is built anew for every test, but the cases inside a test share this world. They
    // place their jets at the same spot, so a pass ends by destroying its jet and stepping once to
    // let the removal happen.
    TestWorld world{OneStepFrames()};

    // Gravity is off so that the flight model alone accounts for the motion. Leaving out the body
    // gives the one jet that must stay where it is.
    static GameObject* Jet(const Quaternion& rotation = Quaternion::identity, bool withBody = true) {
        GameObject* jet = GameObject::Create("Jet");
        jet->transform()->SetPositionAndRotation(Vector3(0, 500, 0), rotation);
        jet->AddComponent<engine::BoxCollider>()->size = Vector3(10, 3, 12);
        if (withBody) jet->AddComponent<Rigidbody>()->useGravity = false;
        jet->AddComponent<FlightSystem>();
        return jet;
    }
    static FlightSystem& Flight(GameObject* jet) { return *jet->GetComponent<FlightSystem>(); }
    static Stick& StickOn(GameObject* jet) {
        auto* stick = jet->AddComponent<Stick>();
        stick->flight = &Flight(jet);
        return *stick;
    }
    // Degrees of roll, signed: positive with the right wing down.
    static float Bank(GameObject* jet) { return -jet->transform()->right().y * engine::Mathf::Rad2Deg; }
};

// The velocity along the nose is Speed + MoveSpeed, and MoveSpeed itself drifts toward Speed, so
// the sum ends at twice Speed. With Speed 50 the jet starts at 60 and settles at 100.
TEST_F(FlightTest, WithNoInputTheJetSettlesAtTwiceItsSpeedAlongTheNose) {
    struct Case {
        float speed;
        float heading;
        Vector3 velocity;
    };
    const Case cases[] = {{50, 0, Vector3(0, 0, 100)}, {20, 90, Vector3(40, 0, 0)}, {35, 180, Vector3(0, 0, -70)}};
    for (const Case& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed) + ", heading " + std::to_string(c.heading));
        GameObject* jet = Jet(Quaternion::Euler(0, c.heading, 0));
        FlightSystem& flight = Flight(jet);
        flight.Speed = c.speed;
        world.Step(1);
        auto* body = jet->GetComponent<Rigidbody>();
        EXPECT_FLOAT_EQ(body->mass, flight.Mess);
        EXPECT_NEAR(body->velocity().magnitude(), c.speed + 10.0f, 1e-3f);  // the first step: Speed + MoveSpeed
        // MoveSpeed closes 2 % of its gap per step, so after 600 steps a gap of 40 has shrunk to
        // about 0.0002, well inside the tolerance.
        world.Step(600);
        EXPECT_NEAR(flight.MoveSpeed, c.speed, 1e-3f);
        EXPECT_NEAR(Vector3::Distance(body->velocity(), c.velocity), 0.0f, 1e-2f);
        const Vector3 before = jet->transform()->position();
        // One further step checks that the object really travels at the reported velocity: 100
        // units a second must move it 2 units in 0.02 s.
        world.Step(1);
        EXPECT_NEAR(Vector3::Distance(jet->transform()->position() - before, c.velocity * 0.02f), 0.0f, 1e-3f);
        engine::Object::Destroy(jet);
        world.Step(1);
    }
}

TEST(FlightSteps, TheDecaysRunOncePerPhysicsStepWhateverTheFrameRate) {
    TestWorld world;  // 1/60 s frames: some run no physics step, some one
    GameObject* jet = GameObject::Create("Jet");
    jet->AddComponent<Rigidbody>()->useGravity = false;
    FlightSystem& flight = *jet->AddComponent<FlightSystem>();
    // 150 frames of 1/60 s are 2.5 s, or 125 physics steps of 0.02 s. A decay tied to frames would
    // have run 150 times and left MoveSpeed higher than the 46.8 expected here.
    world.Step(150);
    // Each 0.02 s step takes MoveSpeed 2 % of the way from 10 to Speed.
    const int steps = static_cast<int>(std::lround(world.engine().clock().fixedTime / 0.02));
    // Checked first, because the expected speed below is computed from this count.
    ASSERT_EQ(steps, 125);
    EXPECT_NEAR(flight.MoveSpeed, 50.0f - 40.0f * std::pow(0.98f, static_cast<float>(steps)), 1e-3f);
}

TEST_F(FlightTest, TurnRatesFollowTheClampedInputAndDecayWhenItStops) {
    struct Case {
        bool simpleControl;
        float roll;  // where the rates settle under a full stick (5, 5) and turn 1
        float pitch;
    };
    // Roll clamps at LimitAxisControl.x (2) times SpeedRoll (3); pitch at y (1) times SpeedPitch (2),
    // or at x once SimpleControl has copied x into y.
    const Case cases[] = {{false, 6, 2}, {true, 6, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.simpleControl ? "simple control" : "plain");
        GameObject* jet = Jet();
        FlightSystem& flight = Flight(jet);
        flight.SimpleControl = c.simpleControl;
        Stick& stick = StickOn(jet);
        stick.axis = Vector2(5, 5);
        stick.turn = 1;
        // The yaw rate follows y = 0.98 y + 0.02, which comes to rest at 1; after 500 steps it is
        // within 0.0001 of that.
        world.Step(500);
        EXPECT_NEAR(flight.rollRate(), c.roll, 1e-3f);
        EXPECT_NEAR(flight.pitchRate(), c.pitch, 1e-3f);
        EXPECT_NEAR(flight.yawRate(), 1.0f, 1e-3f);  // decayed by 2 % each step, 0.02 added each frame
        // SimpleControl writes to the field itself, so the copied limit remains visible
        // afterwards.
        EXPECT_FLOAT_EQ(flight.LimitAxisControl.y, c.simpleControl ? 2.0f : 1.0f);

        stick.axis = Vector2::zero;
        stick.turn = 0;
        // With the stick released, 300 steps of 2 % decay leave about 0.2 % of a rate, below the 1
        // % allowed.
        world.Step(300);
        EXPECT_LT(std::abs(flight.rollRate()), c.roll * 0.01f);
        EXPECT_LT(std::abs(flight.pitchRate()), c.pitch * 0.01f);
        EXPECT_LT(std::abs(flight.yawRate()), 0.01f);
        engine::Object::Destroy(jet);
        world.Step(1);
    }
}

// A levelled axis comes to rest at 1 degree, not at 0. Levelling needs both SimpleControl and the
// Fixed flag of that axis; with either missing, the starting angle stays.
TEST_F(FlightTest, SimpleControlLevelsTheFixedAxesToOneDegree) {
    struct Case {
        const char* name;
        bool simpleControl;
        bool fixedX;
        bool fixedZ;
        Vector3 start;               // Euler angles
        std::optional<float> pitch;  // where it ends; none: left free
        std::optional<float> roll;
    };
    const Case cases[] = {
        {"wings level", true, false, true, Vector3(0, 0, 30), 0, 1},
        {"nose and wings level", true, true, true, Vector3(20, 0, 30), 1, 1},
        {"wings only: the nose is left", true, false, true, Vector3(20, 0, 30), std::nullopt, 1},
        {"no levelling without SimpleControl", false, true, true, Vector3(20, 0, 30), 20, 30},
        {"no axis chosen", true, false, false, Vector3(20, 0, 30), 20, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* jet = Jet(Quaternion::Euler(c.start));
        FlightSystem& flight = Flight(jet);
        flight.SimpleControl = c.simpleControl;
        flight.FixedX = c.fixedX;
        flight.FixedZ = c.fixedZ;
        world.Step(250);
        const Vector3 angles = jet->transform()->eulerAngles();
        const Vector3 wanted = flight.wantedRotation().eulerAngles();
        // Tests whether an expectation is given, not whether it is nonzero, so the expected pitch
        // of 0 in the first case is checked too. DeltaAngle takes the short way round, so 359.98
        // counts as 0.02 away from 0.
        if (c.pitch) {
            EXPECT_NEAR(engine::Mathf::DeltaAngle(angles.x, *c.pitch), 0.0f, 0.05f) << angles;
            // The model's own target attitude must agree with the jet's, which shows that the body
            // has caught up with it.
            EXPECT_NEAR(engine::Mathf::DeltaAngle(wanted.x, *c.pitch), 0.0f, 0.05f) << wanted;
        }
        if (c.roll) {
            EXPECT_NEAR(engine::Mathf::DeltaAngle(angles.z, *c.roll), 0.0f, 0.05f) << angles;
            EXPECT_NEAR(engine::Mathf::DeltaAngle(wanted.z, *c.roll), 0.0f, 0.05f) << wanted;
        }
        engine::Object::Destroy(jet);
        world.Step(1);
    }
}

// Both points lie 45 degrees off the nose, one on either side, and multiplying by bankSign lets
// the same comparisons serve both turns.
TEST_F(FlightTest, AutopilotTurnsTowardItsPointAndBanksIntoTheTurn) {
    struct Case {
        const char* name;
        Vector3 point;  // relative to the jet
        bool follow;
        float bankSign;  // +1 right wing down, -1 left wing down, 0 level
    };
    const Case cases[] = {
        {"to the right", Vector3(1500, 0, 1500), true, 1},
        {"to the left", Vector3(-1500, 0, 1500), true, -1},
        {"FollowTarget off leaves the attitude alone", Vector3(1500, 0, 1500), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* jet = Jet();
        FlightSystem& flight = Flight(jet);
        flight.AutoPilot = true;
        flight.FollowTarget = c.follow;
        flight.PositionTarget = jet->transform()->position() + c.point;
        world.Step(10);
        if (c.bankSign == 0) {
            // With FollowTarget off the rotation must be exactly untouched, while the jet still
            // gains speed: beyond Speed + 10, its value after the first step.
            EXPECT_EQ(jet->transform()->rotation(), Quaternion::identity);
            const Vector3 velocity = jet->GetComponent<Rigidbody>()->velocity();
            EXPECT_NEAR(velocity.x, 0.0f, 1e-4f);
            EXPECT_GT(velocity.z, flight.Speed + 10);
        } else {
            EXPECT_GT(Bank(jet) * c.bankSign, 10.0f);
            world.Step(150);
            const Vector3 toPoint = (flight.PositionTarget - jet->transform()->position()).normalized();
            // A dot product above 0.95 puts the nose within about 18 degrees of the point, where
            // it began 45 degrees off.
            EXPECT_GT(Vector3::Dot(jet->transform()->forward(), toPoint), 0.95f);
            EXPECT_GT(jet->transform()->forward().x * c.bankSign, 0.5f);  // it has turned that way
        }
        engine::Object::Destroy(jet);
        world.Step(1);
    }
}

TEST_F(FlightTest, OnlyTheOwningPeerFliesAJetAndOnlyWithABody) {
    struct Case {
        const char* name;
        std::optional<int> localPeer;  // none: no session
        int ownerPeer;
        bool body;
        bool moves;
    };
    const Case cases[] = {
        {"no session, no view owner set", std::nullopt, 0, true, true},
        {"owned here", 1, 1, true, true},
        {"owned by another peer", 1, 2, true, false},
        {"no rigid body", std::nullopt, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<engine::RecordingNetworkSession> session;
        // The session is made before the jet and lasts for this pass, so the cases without a local
        // peer really run without one.
        if (c.localPeer) session.emplace(*c.localPeer);
        GameObject* jet = Jet(Quaternion::Euler(0, 0, 20), c.body);
        jet->AddComponent<engine::NetworkView>()->ownerPeer = c.ownerPeer;
        FlightSystem& flight = Flight(jet);
        // Tilt, levelling and a pushed stick give the model reasons to turn the jet as well as to
        // move it, so a jet that stays still shows that the whole model is held back.
        flight.SimpleControl = true;
        flight.FixedZ = true;
        StickOn(jet).axis = Vector2(1, 1);
        const Vector3 position = jet->transform()->position();
        const Quaternion rotation = jet->transform()->rotation();
        world.Step(20);
        const bool moved = Vector3::Distance(jet->transform()->position(), position) > 1e-3f ||
                           Quaternion::Angle(jet->transform()->rotation(), rotation) > 1e-2f;
        EXPECT_EQ(moved, c.moves);
        // Exactly one message over 20 frames: a missing body is reported once, not once per frame.
        // The log is cleared afterwards so that the next case counts its own.
        EXPECT_EQ(world.log().Count("FlightSystem on 'Jet': no Rigidbody on its object; it moves nothing"),
                  c.body ? 0 : 1);
        world.log().Clear();
        if (c.body && !c.moves) {
            // A jet owned elsewhere must not even be given a velocity, since its movement belongs
            // to the other peer.
            EXPECT_EQ(jet->GetComponent<Rigidbody>()->velocity(), Vector3::zero);
        }
        engine::Object::Destroy(jet);
        world.Step(1);
    }
}

TEST_F(FlightTest, SpeedUpBoostsTowardSpeedMaxAndIgnoresNegativeAmounts) {
    GameObject* jet = Jet();
    FlightSystem& flight = Flight(jet);
    world.Step(1);
    flight.SetEnabled(false);  // keep MoveSpeed from relaxing between the calls
    const float dt = engine::Time::deltaTime();
    // SpeedUp scales with the frame time, so the factors below hold for 0.02 s: an amount of 0.5
    // gives 0.5 * 0.02 * 10 = 0.1 of the way. An amount of 10 would give 2 and is held at 1, so
    // MoveSpeed stops at SpeedMax.
    ASSERT_FLOAT_EQ(dt, 0.02f);
    struct Case {
        float amount;
        float factor;  // of the way to SpeedMax
    };
    const Case cases[] = {{-1, 0}, {-0.001f, 0}, {0, 0}, {0.5f, 0.1f}, {1, 0.2f}, {10, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("amount " + std::to_string(c.amount));
        flight.MoveSpeed = 10;
        flight.SpeedUp(c.amount);
        EXPECT_NEAR(flight.MoveSpeed, 10 + (flight.SpeedMax - 10) * c.factor, 1e-4f);
    }
    flight.MoveSpeed = 10;
    flight.SpeedUp();
    // With the default SpeedMax of 60, full throttle covers a fifth of the 50 that are missing,
    // hence 20; half throttle below covers a tenth, hence 15.
    EXPECT_NEAR(flight.MoveSpeed, 20.0f, 1e-4f);  // the form without an amount is full throttle
    flight.MoveSpeed = 10;
    jet->SendMessage("SpeedUp", 0.5f);  // by name, as a scene's button calls it
    EXPECT_NEAR(flight.MoveSpeed, 15.0f, 1e-4f);
}

TEST_F(FlightTest, WithoutDirectVelocityTheVelocityBlendsTowardTheNose) {
    GameObject* jet = Jet();
    FlightSystem& flight = Flight(jet);
    flight.DirectVelocity = false;
    world.Step(1);
    auto* body = jet->GetComponent<Rigidbody>();
    // One step of 0.02 s at DampingVelocity 5 goes a tenth of the way from rest.
    EXPECT_NEAR(body->velocity().z, (flight.Speed + 10.0f) * 0.1f, 1e-3f);
    // The blend delays the velocity but does not change where it ends: twice Speed, as with
    // DirectVelocity.
    world.Step(500);
    EXPECT_NEAR(body->velocity().z, 2 * flight.Speed, 1e-2f);
}

}  // namespace
