/*
 * Steps particle systems and trails through simulated frames of 0.1 s and checks their counts,
 * positions, velocities and colours as plain numbers. The Particles fixture owns the world; its
 * System method builds an inactive emitter, the test then sets fields, and Wake activates it. That
 * order matters, because playing on awake starts from the fields as they stand at activation. The
 * burst and trail tests build worlds of their own with the same frame length.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Null renderer, 0.1 s frames: particle logic runs without drawing.
class Particles : public ::testing::Test {
protected:
    // Static, so that the initialiser of world_ can call it while the fixture is still being
    // built.
    static TestWorld::Options Tenths() {
        TestWorld::Options o;
        o.frameDelta = 0.1f;
        return o;
    }
    // The lifetime of 100 s is 1000 frames, far longer than these tests run, so no particle dies
    // unless a test shortens it.
    ParticleSystem* System(bool playOnAwake = true) {
        GameObject* object = GameObject::Create("Smoke");
        object->SetActive(false);  // fields first, then it wakes
        auto* system = object->AddComponent<ParticleSystem>();
        system->playOnAwake = playOnAwake;
        system->startLifetime = 100;
        system->emissionRate = 10;
        system_ = system;
        return system;
    }
    // Needs an earlier call of System: until then system_ is null.
    void Wake() { system_->gameObject()->SetActive(true); }

    TestWorld world_{Tenths()};
    ParticleSystem* system_ = nullptr;
};

TEST_F(Particles, EmitAtTheirRateLiveTheirLifetimeAndDieAfterStop) {
    ParticleSystem* s = System();
    // One particle is born a frame, and ages 0, 0.1, 0.2, 0.3 and 0.4 s fit under 0.45, which
    // gives the steady five. The limit lies between two frames, so rounding in the summed time
    // cannot shift a death.
    s->startLifetime = 0.45f;
    Wake();
    world_.Step(3);
    EXPECT_EQ(s->particleCount(), 3);  // 10 per second, 0.3 s
    world_.Step(17);
    EXPECT_EQ(s->particleCount(), 5);  // steady: rate x lifetime
    EXPECT_TRUE(s->isEmitting());
    s->Stop();
    world_.Step(3);
    EXPECT_GT(s->particleCount(), 0);  // the living play out
    EXPECT_TRUE(s->isPlaying());
    // Seven frames after Stop make 0.7 s, longer than the youngest particle could live.
    world_.Step(4);
    EXPECT_EQ(s->particleCount(), 0);
    EXPECT_FALSE(s->isPlaying());
}

TEST(ParticleBursts, ComeAtTheirTimesOncePerCycleAndNotAfterANonLoopingCycle) {
    struct Case {
        bool looping;
        int afterFirstCycle;
        int afterSecondCycle;
    };
    for (const Case& c : {Case{false, 10, 10}, Case{true, 10, 20}}) {
        TestWorld::Options o;
        o.frameDelta = 0.1f;
        TestWorld world(o);
        GameObject* object = GameObject::Create("Blast");
        object->SetActive(false);
        auto* s = object->AddComponent<ParticleSystem>();
        // With no steady emission and no deaths, the count is the sum of the bursts so far.
        s->emissionRate = 0;
        s->startLifetime = 100;
        s->duration = 1;
        s->looping = c.looping;
        s->bursts = {{0.5f, 3}, {0, 7}};  // out of order on purpose
        object->SetActive(true);
        world.Step(1);
        EXPECT_EQ(s->particleCount(), 7) << c.looping;
        // Six frames reach 0.6 s, past the burst at 0.5: 7 + 3 = 10. Ten more reach 1.6 s, which
        // is 0.6 s into a second cycle, so a looping system has fired both bursts again and holds
        // 20.
        world.Step(5);
        EXPECT_EQ(s->particleCount(), c.afterFirstCycle) << c.looping;
        world.Step(10);
        EXPECT_EQ(s->particleCount(), c.afterSecondCycle) << c.looping;
        EXPECT_EQ(s->isEmitting(), c.looping);
    }
}

TEST_F(Particles, SizeAndColourGoFromStartToEndOverALife) {
    // Without playing on awake nothing is emitted unasked, so the one particle from Emit is the
    // one measured.
    ParticleSystem* s = System(false);
    s->startLifetime = 2;
    s->startSize = 1;
    s->endSize = 3;
    s->startColor = Color(1, 0, 0, 1);
    s->endColor = Color(0, 0, 1, 0);
    Wake();
    s->Emit(1);
    world_.Step(10);  // one second: half a life
    ASSERT_EQ(s->particleCount(), 1);
    const auto& p = s->particles().front();
    // Halfway from 1 to 3 is 2; red falls from 1 to 0.5 while blue rises to 0.5, and alpha fades
    // likewise.
    EXPECT_NEAR(s->SizeAt(p), 2.0f, 1e-4f);
    const Color c = s->ColorAt(p);
    EXPECT_NEAR(c.r, 0.5f, 1e-4f);
    EXPECT_NEAR(c.b, 0.5f, 1e-4f);
    EXPECT_NEAR(c.a, 0.5f, 1e-4f);
}

TEST_F(Particles, PlayWhilePlayingChangesNothingMaxParticlesCapsAndTimeScaleZeroFreezes) {
    ParticleSystem* s = System();
    s->maxParticles = 12;
    s->bursts = {{0, 5}};
    s->emissionRate = 0;
    Wake();
    world_.Step(2);
    EXPECT_EQ(s->particleCount(), 5);
    s->Play();  // already emitting: no new cycle, no second burst
    world_.Step(1);
    EXPECT_EQ(s->particleCount(), 5);
    s->Emit(100);
    // Five were alive, so only seven of the hundred asked for fit under the cap of 12.
    EXPECT_EQ(s->particleCount(), 12);
    const Vector3 before = s->particles().front().position;
    Time::SetTimeScale(0);
    // Frames still run but no time passes in them, so the position must stay exactly equal, not
    // merely near.
    world_.Step(5);
    EXPECT_EQ(s->particles().front().position, before);
    Time::SetTimeScale(1);
    s->Clear();
    EXPECT_EQ(s->particleCount(), 0);
}

TEST_F(Particles, ParticlesFlyAlongTheEmittersForwardWithinTheConeAndFallWithGravity) {
    ParticleSystem* s = System(false);
    s->shapeAngle = 10;
    s->startSpeed = 10;
    s->gravityModifier = 0;
    s->transform()->SetForward(Vector3::right);
    Wake();
    s->Emit(50);
    world_.Step(1);
    for (const auto& p : s->particles()) {
        // The cosine of 10 degrees is about 0.985; the slightly lower bound leaves room for
        // rounding.
        EXPECT_GT(Vector3::Dot(p.velocity.normalized(), Vector3::right), 0.98f);  // cos 10 deg
        EXPECT_NEAR(p.velocity.magnitude(), 10.0f, 1e-3f);
    }
    s->gravityModifier = 1;
    const float vy = s->particles().front().velocity.y;
    world_.Step(1);
    // One frame of full gravity: 9.81 x 0.1 s = 0.981 downwards.
    EXPECT_NEAR(s->particles().front().velocity.y - vy, -0.981f, 1e-3f);
}

TEST(Trails, KeepThePathOfTheLastSecondsAndMergeShortSteps) {
    TestWorld::Options o;
    o.frameDelta = 0.1f;
    TestWorld world(o);
    GameObject* missile = GameObject::Create("Missile");
    auto* trail = missile->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 1;
    for (int i = 0; i < 3; ++i) {
        // Steps of two metres exceed minVertexDistance, so each frame leaves a point: z 0, 2 and
        // 4.
        missile->transform()->SetPosition(Vector3(0, 0, static_cast<float>(i) * 2));
        world.Step(1);
    }
    ASSERT_EQ(trail->points().size(), 3u);
    EXPECT_EQ(trail->points().back().position, Vector3(0, 0, 4));
    missile->transform()->SetPosition(Vector3(0, 0, 4.5f));  // shorter than minVertexDistance: no new point
    world.Step(1);
    EXPECT_EQ(trail->points().size(), 3u);
    EXPECT_EQ(trail->points().back().position, Vector3(0, 0, 4));
    world.Step(6);  // everything but the head is older than time
    EXPECT_LE(trail->points().size(), 1u);
}

}  // namespace
