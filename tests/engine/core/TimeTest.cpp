/*
 * Checks the engine clock by running whole frames in a fresh TestWorld and comparing the time
 * values with what components saw. Probe counts the calls it gets, while FixedRecorder and Hook
 * read the clock from inside a callback, where it may differ from the value between frames. The
 * time scale drives the game time, the fixed steps and the time since the level was loaded, but
 * not the unscaled time or the frame count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "tests/engine/core/Hook.h"
#include "tests/engine/core/Probe.h"
#include "tests/engine/core/StagedScene.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using core_tests::Hook;
using core_tests::Probe;
using core_tests::StagedScene;
using testing_support::TestWorld;

namespace {

struct FixedCase {
    float frameDelta;
    float timeScale;
    int frames;
};

TEST(Time, FixedStepsAreAsManyAsTheScaledClockOwes) {
    // The cases mix frames shorter and longer than the 0.02 s step. At 1/60 s, 120 frames at half
    // scale make 1 s of scaled time, so 50 steps; 40 frames of 0.05 s make 2 s, so 100 steps, more
    // than one per frame.
    const std::vector<FixedCase> cases = {
        {1.0f / 60.0f, 1.0f, 60}, {1.0f / 60.0f, 1.0f, 600}, {1.0f / 30.0f, 1.0f, 90}, {1.0f / 144.0f, 1.0f, 288},
        {0.05f, 1.0f, 40},        {1.0f / 60.0f, 0.5f, 120}, {1.0f / 60.0f, 2.0f, 60},
    };
    for (const FixedCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "delta " << c.frameDelta << " scale " << c.timeScale << " frames "
                                        << c.frames);
        TestWorld::Options options;
        options.frameDelta = c.frameDelta;
        TestWorld w(options);
        Probe* probe = GameObject::Create("P")->AddComponent<Probe>();
        Time::SetTimeScale(c.timeScale);
        w.Step(c.frames);
        const double scaled = static_cast<double>(c.frames) * c.frameDelta * c.timeScale;
        // One step of slack, since a part of a step may still be owed when the last frame ends.
        EXPECT_NEAR(probe->FixedUpdates, scaled / 0.02, 1.0);
        EXPECT_NEAR(Time::time(), scaled, 1e-4);
        EXPECT_EQ(probe->Updates, c.frames);
        EXPECT_EQ(Time::frameCount(), c.frames);
    }
}

// Keeps the clock as FixedUpdate reads it.
class FixedRecorder : public Behaviour {
public:
    void FixedUpdate() override {
        Deltas->push_back(Time::deltaTime());
        Times->push_back(Time::time());
    }
    // Both pointers must be set before the first step, because FixedUpdate writes through them
    // unchecked.
    std::vector<float>* Deltas = nullptr;
    std::vector<float>* Times = nullptr;
};

TEST(Time, FixedUpdateSeesTheFixedStep) {
    TestWorld w;
    std::vector<float> deltas;
    std::vector<float> times;
    auto* recorder = GameObject::Create("R")->AddComponent<FixedRecorder>();
    recorder->Deltas = &deltas;
    recorder->Times = &times;
    w.Step(30);
    // 30 frames of 1/60 s are 0.5 s, about 25 steps; the lower bound makes sure the loop below has
    // something to check.
    ASSERT_GE(times.size(), 20u);
    for (std::size_t i = 0; i < times.size(); ++i) {
        EXPECT_FLOAT_EQ(deltas[i], 0.02f);
        // Inside a fixed step the time is that step's own, not the frame's: the first reads 0.02,
        // the second 0.04, even when two fall in one frame.
        EXPECT_NEAR(times[i], 0.02 * static_cast<double>(i + 1), 1e-5);
    }
}

TEST(Time, AtTimeScaleZeroNoFixedStepRunsButUpdateAndGuiDo) {
    TestWorld w;
    Probe* probe = GameObject::Create("P")->AddComponent<Probe>();
    std::vector<float> deltas;
    GameObject::Create("H")->AddComponent<Hook>()->OnUpdate = [&](Hook&) { deltas.push_back(Time::deltaTime()); };
    w.Step(30);
    const int fixed = probe->FixedUpdates;
    const int updates = probe->Updates;
    const int guis = probe->Guis;
    const float time = Time::time();
    const float unscaled = Time::unscaledTime();
    EXPECT_GT(fixed, 0);

    Time::SetTimeScale(0.0f);
    // Drops the deltas of the running frames, so that just the 60 paused ones are compared.
    deltas.clear();
    w.Step(60);
    EXPECT_EQ(probe->FixedUpdates, fixed);
    EXPECT_EQ(probe->Updates, updates + 60);
    EXPECT_EQ(probe->Guis, guis + 60);
    EXPECT_EQ(deltas, std::vector<float>(60, 0.0f));
    EXPECT_EQ(Time::time(), time);
    EXPECT_NEAR(Time::unscaledTime(), unscaled + 1.0f, 1e-4f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0f / 60.0f, 1e-6f);
    EXPECT_EQ(Time::frameCount(), 90);

    // Back to normal: no burst of the steps skipped while paused.
    Time::SetTimeScale(1.0f);
    // Three frames are 0.05 s, or 2.5 steps, so two or three run depending on the part left over
    // from before the pause. Had the paused second been saved up, about 50 more would follow.
    w.Step(3);
    EXPECT_LE(probe->FixedUpdates, fixed + 3);
    EXPECT_GE(probe->FixedUpdates, fixed + 2);
}

TEST(Time, TimeSinceLevelLoadRestartsAtASceneSwitch) {
    TestWorld w;
    w.Step(30);
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.5f, 1e-4f);
    StagedScene scene;
    scene.Add("Anything");
    scene.Load(w.engine());
    // Read before any step: the switch itself resets the value, not the next frame.
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.0f, 1e-6f);
    w.Step(15);
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.25f, 1e-4f);
    EXPECT_NEAR(Time::time(), 0.75f, 1e-4f);
    Time::SetTimeScale(0.0f);
    w.Step(15);
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.25f, 1e-4f) << "on the scaled clock";
}

}  // namespace
