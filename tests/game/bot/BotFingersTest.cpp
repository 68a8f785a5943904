// The bot's hands: what the game reads from its fingers and its tilt is what the bot meant.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input/Input.h"
#include "game/bot/BotFingers.h"
#include "game/flight/FlightSystem.h"
#include "game/flight/PlayerController.h"
#include "game/flight/TouchScreenVal.h"
#include "tests/support/Battle.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using game::BotFingers;
using testing_support::Battle;
using testing_support::TestWorld;

namespace {

// Reads the left half's drag the way the player's controls do, once a frame.
class DragReader final : public Behaviour {
public:
    void Update() override {
        drags.push_back(area.OnDragDirection(true));
        touches.push_back(Input::touchCount());
    }
    game::TouchScreenVal area{Rect(0, 0, 640, 620)};
    std::vector<Vector2> drags;
    std::vector<int> touches;
};

TEST(BotFingers, TheGameReadsTheDragTheBotMeansEveryFrameThroughItsSmoothing) {
    TestWorld world;
    auto* reader = GameObject::Create("Reader")->AddComponent<DragReader>();
    BotFingers fingers;
    fingers.Begin(1280, 720, false, Vector2(320, 360), Vector2(960, 360));
    // Steady, stepping, reversing and resting wishes; what is applied in one frame is read in the next.
    std::vector<Vector2> wishes;
    for (int i = 0; i < 30; ++i) wishes.emplace_back(1.0f, 0.0f);
    for (int i = 0; i < 30; ++i) wishes.emplace_back(-0.3f, 0.8f);
    for (int i = 0; i < 30; ++i) wishes.emplace_back(0.0f, 0.0f);
    for (int i = 0; i < 30; ++i) wishes.emplace_back(0.6f * std::sin(0.3f * static_cast<float>(i)), -0.5f);
    fingers.Steer(Vector2::zero);
    fingers.Apply();  // touches down: the game only sets its anchor
    world.Step();
    for (const Vector2& wish : wishes) {
        fingers.Steer(wish);
        fingers.Apply();
        world.Step();
        const Vector2 read = reader->drags.back();
        ASSERT_NEAR(read.x, wish.x, 1e-3f) << "frame " << reader->drags.size();
        ASSERT_NEAR(read.y, wish.y, 1e-3f) << "frame " << reader->drags.size();
        EXPECT_EQ(fingers.drag(), wish);
    }
}

TEST(BotFingers, AHeldTurnRehomesTheFingerWithoutAJolt) {
    TestWorld world;
    auto* reader = GameObject::Create("Reader")->AddComponent<DragReader>();
    BotFingers fingers;
    fingers.Begin(1280, 720, false, Vector2(320, 360), Vector2(960, 360));
    // Half a pixel a frame: the anchor passes the re-home distance within 300 frames, several times.
    const int frames = 1500;
    for (int i = 0; i < frames; ++i) {
        fingers.Steer(Vector2(1.0f, 0.0f));
        fingers.Apply();
        world.Step();
    }
    int fullFrames = 0;
    int rehomes = 0;  // frames listing the lifting finger beside the new one
    for (std::size_t i = 2; i < reader->drags.size(); ++i) {
        const Vector2 d = reader->drags[i];
        EXPECT_GE(d.x, 0.0f) << "never a drag the other way, frame " << i;
        EXPECT_LE(d.magnitude(), 1.0f + 1e-3f) << "frame " << i;
        EXPECT_NEAR(d.y, 0.0f, 1e-3f);
        if (d.x > 0.999f) ++fullFrames;
        EXPECT_GE(reader->touches[i], 1) << "a finger is always down, frame " << i;
        if (reader->touches[i] == 2) ++rehomes;
    }
    EXPECT_GE(rehomes, 3);
    EXPECT_GT(fullFrames, frames * 9 / 10) << "a re-home costs a frame, not a turn";
}

TEST(BotFingers, TiltLeansThePhoneTheWayTheFingerWouldDrag) {
    // The controls read roll from a.x and pitch from (a.z + 0.3) * -0.5 with the same gain as a drag's
    // x and y * -0.7: the signs must agree and a level wish must read level.
    struct Case {
        Vector2 steer;
    };
    for (const Case c : {Case{{0, 0}}, Case{{1, 0}}, Case{{-1, 0}}, Case{{0, 1}}, Case{{0, -1}}, Case{{0.7f, 0.7f}}}) {
        const Vector3 a = BotFingers::TiltFor(c.steer);
        EXPECT_NEAR(a.magnitude(), 1.0f, 1e-4f) << "gravity, in g";
        const float roll = a.x;
        const float pitch = (a.z + 0.3f) * -0.5f;
        EXPECT_NEAR(roll, 0.7f * c.steer.x, 0.05f) << c.steer.x << "," << c.steer.y;
        if (c.steer.y == 0.0f) {
            EXPECT_NEAR(pitch, 0.0f, 1e-5f);
        } else {
            EXPECT_EQ(pitch > 0.0f, c.steer.y * -0.7f > 0.0f) << "nose the same way as a drag";
        }
    }
}

TEST(BotFingers, AThrottleTapSetsTheStripAndSteersNothing) {
    TestWorld world;
    Battle battle({});
    world.Step();  // the controls start
    BotFingers fingers;
    fingers.Begin(1280, 720, false, Vector2(320, 360), Vector2(960, 360));
    fingers.Fire(true);
    std::vector<float> rolls;
    for (int i = 0; i < 20; ++i) {
        if (i == 5) fingers.SetThrottle(1.0f);
        if (i == 12) fingers.SetThrottle(0.25f);
        fingers.Steer(Vector2::zero);
        fingers.Apply();
        world.Step();
        rolls.push_back(battle.flight->rollRate());
    }
    EXPECT_NEAR(battle.controls->sliceTouch.slideVal.x, 0.25f, 0.01f);
    for (float roll : rolls) EXPECT_NEAR(roll, 0.0f, 1e-6f) << "the tap never drags";
    world.Step(2);
    fingers.Release();
    world.Step(2);  // the lift is listed once more, then nothing
    EXPECT_EQ(Input::touchCount(), 0) << "released";
}

}  // namespace
