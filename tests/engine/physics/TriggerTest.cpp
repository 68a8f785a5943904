// Trigger enters and exits: once each, on both objects, and owed exits when a collider goes away.
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class TriggerTest : public PhysicsTest {};

// Jet's nose is 1.5 m ahead of its centre, so it touches the ring at z = 18 and its tail leaves at
// z = 22. That is some 20 steps of overlap at 0.2 m each, and still only one enter and one exit
// are expected.
TEST_F(TriggerTest, ABodyPassingThroughATriggerEntersAndExitsOnceOnBothSides) {
    GameObject* ring = Box("Ring", Vector3(0, 0, 20), Vector3(10, 10, 1), true);
    GameObject* jet = Box("Jet", Vector3(0, 0, 0), Vector3(2, 1, 3));
    Body(jet)->SetVelocity(Vector3(0, 0, 10));
    world.Step(250);              // five seconds: 30 m past the ring
    EXPECT_GT(At(jet).z, 49.0f);  // a trigger stops nothing
    EXPECT_EQ(Log(ring).lines, (std::vector<std::string>{"Enter Jet", "Exit Jet"}));
    EXPECT_EQ(Log(jet).lines, (std::vector<std::string>{"Enter Ring", "Exit Ring"}));
}

// Jet starts inside the area, so its first enter comes without crossing an edge. It is clear of
// the face at 500 once its centre passes 506, and the second leg brings it back to about 430,
// inside again.
TEST_F(TriggerTest, LeavingAndComingBackIntoTheFlightArea) {
    GameObject* area = Box("Bound", Vector3::zero, Vector3(1000, 1000, 1000), true);
    area->SetTag("Bound");
    GameObject* jet = Box("Jet", Vector3(0, 0, 480), Vector3(10, 3, 12));
    auto* body = Body(jet);
    body->SetVelocity(Vector3(0, 0, 100));
    world.Step(25);  // half a second: 530, outside
    EXPECT_EQ(Log(area).lines, (std::vector<std::string>{"Enter Jet", "Exit Jet"}));
    EXPECT_EQ(Log(jet).lines, (std::vector<std::string>{"Enter Bound", "Exit Bound"}));
    body->SetVelocity(Vector3(0, 0, -100));
    world.Step(50);
    EXPECT_EQ(Log(area).lines, (std::vector<std::string>{"Enter Jet", "Exit Jet", "Enter Jet"}));
    EXPECT_EQ(Log(jet).lines, (std::vector<std::string>{"Enter Bound", "Exit Bound", "Enter Bound"}));
}

// isTrigger changed while the scene runs, on a still collider or a body's, before a ball gets there.
TEST_F(TriggerTest, AnIsTriggerChangedMidRunCountsFromTheNextStep) {
    struct Case {
        const char* what;
        bool startsTrigger;
        bool onBody;  // a kinematic body's collider
        int flips;    // in one frame
        bool endsTrigger;
    };
    const Case cases[] = {
        {"a still solid made a trigger", false, false, 1, true},
        {"a still trigger made solid", true, false, 1, false},
        {"a body's solid made a trigger", false, true, 1, true},
        {"a body's trigger made solid", true, true, 1, false},
        {"a still solid flipped and back", false, false, 2, false},
        {"a still trigger flipped and back", true, false, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* gate = Box("Gate", Vector3(0, 0, 5), Vector3(4, 4, 1), c.startsTrigger);
        // Kinematic, so the ball can't push the gate away and a solid gate stops it as a still one
        // would.
        if (c.onBody) Body(gate)->isKinematic = true;
        GameObject* ball = Ball("Ball", Vector3::zero, 0.5f);
        Body(ball);
        // Driving the ball on every step keeps it pressing against a solid gate, so a contact that
        // was reported again and again would show in the log.
        ball->AddComponent<Driver>()->velocity = Vector3(0, 0, 10);
        world.Step(3);
        ASSERT_TRUE(Log(ball).lines.empty());
        auto* box = gate->GetComponent<BoxCollider>();
        // Two flips between steps cancel out, so the gate must behave as if it had never changed.
        for (int i = 0; i < c.flips; ++i) box->isTrigger = !box->isTrigger;
        world.Step(60);  // 0.2 m a step: at the gate after some 20 steps
        // The gate spans z from 4.5 to 5.5. With its radius of 0.5 the ball is held near z = 4 by
        // a solid gate, and is clear of a trigger beyond z = 6.
        if (c.endsTrigger) {
            EXPECT_EQ(Log(ball).lines, (std::vector<std::string>{"Enter Gate", "Exit Gate"}));
            EXPECT_GT(At(ball).z, 6.0f);
        } else {
            EXPECT_EQ(Log(ball).lines, (std::vector<std::string>{"Hit Gate"}));
            EXPECT_LT(At(ball).z, 5.0f);
        }
        Object::Destroy(gate);
        Object::Destroy(ball);
        world.Step(1);
    }
}

// The two overlap from the start, but neither has a body, and such a pair gets no callbacks.
TEST_F(TriggerTest, StaticCollidersInsideAStaticTriggerAreNotReported) {
    GameObject* area = Box("Bound", Vector3::zero, Vector3(100, 100, 100), true);
    GameObject* tower = Box("Tower", Vector3(0, 0, 10), Vector3(5, 20, 5));
    world.Step(5);
    EXPECT_TRUE(Log(area).lines.empty());
    EXPECT_TRUE(Log(tower).lines.empty());
}

TEST_F(TriggerTest, AColliderThatGoesAwayInsideATriggerProducesItsExitOnce) {
    struct Case {
        const char* how;
        void (*leave)(GameObject* jet);
        bool jetTold;  // the leaving side hears of it only while its object is still there and active
    };
    // In each case the ring must hear the exit. Jet hears it only in the first, where its object
    // stays active and just the collider is switched off.
    const Case cases[] = {
        {"collider disabled", [](GameObject* jet) { jet->GetComponent<BoxCollider>()->SetEnabled(false); }, true},
        {"object deactivated", [](GameObject* jet) { jet->SetActive(false); }, false},
        {"object destroyed", [](GameObject* jet) { Object::Destroy(jet); }, false},
        {"parent deactivated", [](GameObject* jet) { jet->transform()->parent()->gameObject()->SetActive(false); },
         false},
    };
    for (const Case& c : cases) {
        GameObject* ring = Box("Ring", Vector3::zero, Vector3(10, 10, 10), true);
        // The parent exists for the last case, which deactivates it instead of the jet itself.
        GameObject* group = Object("Group", Vector3::zero);
        GameObject* jet = Box("Jet", Vector3::zero, Vector3::one);
        jet->transform()->SetParent(group->transform());
        Body(jet);
        world.Step(2);
        ASSERT_EQ(Log(ring).lines, (std::vector<std::string>{"Enter Jet"})) << c.how;
        // Kept for the cases where the jet isn't told: its log must stay exactly as it was before
        // leaving.
        const std::vector<std::string> jetBefore = Log(jet).lines;
        // The raw pointer can't be used after the steps in the destroyed case. The Ref turns empty
        // then, which the check further down relies on.
        const Ref<GameObject> jetRef(jet);
        c.leave(jet);
        // More than one step, so an exit sent again on a later step would be caught.
        world.Step(3);
        EXPECT_EQ(Log(ring).lines, (std::vector<std::string>{"Enter Jet", "Exit Jet"})) << c.how;
        if (c.jetTold) {
            EXPECT_EQ(Log(jet).lines, (std::vector<std::string>{"Enter Ring", "Exit Ring"})) << c.how;
        } else if (jetRef) {
            EXPECT_EQ(Log(jetRef.get()).lines, jetBefore) << c.how;
        }
        Object::Destroy(ring);
        Object::Destroy(group);
        world.Step(1);
    }
}

// Jet never moves. Deactivating it gives the exit, and reactivating it in the same place has to
// count as a fresh enter.
TEST_F(TriggerTest, AReenabledColliderEntersAgain) {
    GameObject* ring = Box("Ring", Vector3::zero, Vector3(10, 10, 10), true);
    GameObject* jet = Box("Jet", Vector3::zero, Vector3::one);
    Body(jet);
    world.Step(2);
    jet->SetActive(false);
    world.Step(2);
    jet->SetActive(true);
    world.Step(2);
    EXPECT_EQ(Log(ring).lines, (std::vector<std::string>{"Enter Jet", "Exit Jet", "Enter Jet"}));
}

// Destroys its own object when it first hits something.
class SelfDestruct : public Behaviour {
public:
    void OnCollisionEnter(const Collision&) override { Destroy(gameObject()); }
};

// The bomb falls 2 m, lands after about 0.64 s and destroys itself inside its own callback. The
// ground must still get its side of that hit, and the area the exit of an object that no longer
// exists, all within the 60 steps.
TEST_F(TriggerTest, DestroyingAnObjectInsideACollisionCallbackIsSafeAndItsExitsAreDelivered) {
    GameObject* area = Box("Bound", Vector3::zero, Vector3(100, 100, 100), true);
    GameObject* ground = Box("Ground", Vector3(0, -1, 0), Vector3(50, 1, 50));
    GameObject* bomb = Box("Bomb", Vector3(0, 2, 0), Vector3::one);
    Body(bomb, true);
    bomb->AddComponent<SelfDestruct>();
    const Ref<GameObject> bombRef(bomb);
    world.Step(60);
    EXPECT_FALSE(bombRef);
    EXPECT_EQ(Log(area).lines, (std::vector<std::string>{"Enter Bomb", "Exit Bomb"}));
    EXPECT_EQ(Log(ground).lines, (std::vector<std::string>{"Hit Bomb"}));
    EXPECT_EQ(PhysicsSystem::Instance().bodyCount(), 0u);
}

// Turns whatever enters its trigger around, and switches the trigger off after the first one.
class Bouncer : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override {
        // A collider without a body has no velocity to turn around.
        if (Rigidbody* body = other.attachedRigidbody()) body->SetVelocity(body->velocity() * -1.0f);
        // Switching the trigger off ends the overlap that is just being reported, so an exit is
        // owed to both sides right after this enter.
        GetComponent<BoxCollider>()->SetEnabled(false);
    }
};

// At 0.4 m a step Jet touches the gate at z = 9 on about the 23rd step, turns, and has some 27
// steps left to get back past z = 0. Flying out of the disabled trigger must not add a second
// exit.
TEST_F(TriggerTest, CallbacksMayChangeVelocitiesAndSwitchCollidersOff) {
    GameObject* gate = Box("Gate", Vector3(0, 0, 10), Vector3(10, 10, 1), true);
    gate->AddComponent<Bouncer>();
    GameObject* jet = Box("Jet", Vector3::zero, Vector3::one);
    Body(jet)->SetVelocity(Vector3(0, 0, 20));
    world.Step(50);
    EXPECT_LT(At(jet).z, 0.0f);
    EXPECT_EQ(Log(gate).lines, (std::vector<std::string>{"Enter Jet", "Exit Jet"}));
    EXPECT_EQ(Log(jet).lines, (std::vector<std::string>{"Enter Gate", "Exit Gate"}));
}

// Counts the exits it hears, where a test can still read them after its object is gone.
class ExitCounter : public Behaviour {
public:
    void OnTriggerExit(Collider& other) override { heard.push_back(name() + " left " + other.name()); }
    // Shared by every ExitCounter, so the order of the entries is the order in which the exits
    // were heard.
    static inline std::vector<std::string> heard;
};

TEST_F(TriggerTest, AnEndingSceneSendsNoExitsBetweenItsOwnObjectsButAKeptOneHearsItsExit) {
    GameObject* area = Box("Area", Vector3(0, 0, 0), Vector3(100, 100, 100), true);
    area->AddComponent<ExitCounter>();
    GameObject* jet = Box("Jet", Vector3(0, 0, 0), Vector3(2, 2, 2));
    Body(jet);
    jet->AddComponent<ExitCounter>();
    // Ten metres to the side, Kept is inside Area but doesn't touch Jet, so Area is its only
    // overlap.
    GameObject* kept = Box("Kept", Vector3(10, 0, 0), Vector3(2, 2, 2));
    Body(kept);
    kept->AddComponent<ExitCounter>();
    Object::DontDestroyOnLoad(kept);
    world.Step(2);
    ASSERT_EQ(Log(jet).Count("Enter Area"), 1);
    ASSERT_EQ(Log(kept).Count("Enter Area"), 1);
    // Drops whatever came before, so that the list holds only what the unload causes.
    ExitCounter::heard.clear();
    // No step runs between the unload and the checks, so the exit has to be delivered during the
    // unload itself.
    world.world().UnloadCurrentScene();
    EXPECT_EQ(ExitCounter::heard, (std::vector<std::string>{"Kept left Area"}))
        << "the jet and the area end together; the kept object stays and is told";
    EXPECT_EQ(Log(kept).Count("Exit Area"), 1);
    // Kept outlives the unloaded scene, so the test has to remove it, and the step carries that
    // out.
    Object::Destroy(kept);
    world.Step();
}

}  // namespace
}  // namespace physics_test
