/*
 * Pins down the scalar helpers of Mathf with hand-worked values and, for smoothing and noise, with
 * properties sampled over many calls. The tests share no state, so each can run alone; the
 * table-driven ones walk a local array of cases and name the current row through SCOPED_TRACE.
 * EXPECT_EQ on a float marks a result that must be exact, such as a clamped end or a reached
 * target, while the near comparisons leave room for rounding. The SmoothDamp tests pass a velocity
 * variable that the call reads and updates, so the order of calls matters there.
 */
#include "engine/math/Mathf.h"

#include <cmath>
#include <initializer_list>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Mathf, Constants) {
    EXPECT_FLOAT_EQ(Mathf::PI, 3.14159265f);
    EXPECT_FLOAT_EQ(180.0f * Mathf::Deg2Rad, Mathf::PI);
    EXPECT_FLOAT_EQ(Mathf::PI * Mathf::Rad2Deg, 180.0f);
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    // Halving gives zero only if Epsilon is the smallest subnormal float, whose half is a tie that
    // rounds to even. Neither FLT_EPSILON nor FLT_MIN would pass, as their halves are still
    // representable.
    EXPECT_EQ(Mathf::Epsilon / 2, 0.0f);
    EXPECT_TRUE(std::isinf(Mathf::Infinity) && Mathf::Infinity > 0);
}

TEST(Mathf, ClampBothOverloads) {
    EXPECT_EQ(Mathf::Clamp(5.5f, 0.0f, 2.0f), 2.0f);
    EXPECT_EQ(Mathf::Clamp(-1.0f, 0.0f, 2.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(1.5f, 0.0f, 2.0f), 1.5f);
    EXPECT_EQ(Mathf::Clamp(7, 1, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-7, 1, 3), 1);
    EXPECT_EQ(Mathf::Clamp(2, 1, 3), 2);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
    EXPECT_EQ(Mathf::Clamp01(0.25f), 0.25f);
}

TEST(Mathf, LerpClampsAndLerpUnclampedDoesNot) {
    struct Case {
        float t;
        float clamped;
        float unclamped;
    };
    // At t = -1 the straight line gives 10 + 10 * -1 = 0 while the clamped form stays at 10; at t
    // = 3 it gives 40 against 20.
    const Case cases[] = {{-1, 10, 0}, {0, 10, 10}, {0.25f, 12.5f, 12.5f}, {1, 20, 20}, {3, 20, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "t = " << c.t);
        EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, c.t), c.clamped);
        EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10, 20, c.t), c.unclamped);
    }
}

TEST(Mathf, InverseLerp) {
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    // A range given backwards is still valid: (12 - 20) / (10 - 20) = 0.8.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(20, 10, 12), 0.8f);
    // Values outside the range clamp: (30 - 10) / 10 = 2 becomes 1, and on the next line -1
    // becomes 0.
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 30), 1.0f);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 0), 0.0f);
    // No range to measure against: 0, not a division by zero.
    EXPECT_EQ(Mathf::InverseLerp(5, 5, 5), 0.0f);
    EXPECT_EQ(Mathf::InverseLerp(5, 5, 100), 0.0f);
}

TEST(Mathf, DeltaAngleIsTheShortTurnInHalfOpenRange) {
    struct Case {
        float current;
        float target;
        float expected;
    };
    // The difference is wrapped by whole turns into (-180, 180]. So 0 to 270 is 270 - 360 = -90,
    // and -400 to 400 is 800 - 720 = 80. An exact half turn reads as +180 in either direction,
    // which is why 0 to -180 expects 180.
    const Case cases[] = {
        {0, 90, 90},     {0, 270, -90},  {350, 10, 20},   {10, 350, -20},   {0, 180, 180},   {180, 0, 180},
        {0, -180, 180},  {90, -90, 180}, {720, 30, 30},   {-400, 400, 80},  {1e-4f, 0, -1e-4f}, {45, 45, 0},
        {-10, 10, 20},   {179, -179, 2}, {-179, 179, -2}, {0, 1080.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "DeltaAngle(" << c.current << ", " << c.target << ")");
        const float delta = Mathf::DeltaAngle(c.current, c.target);
        EXPECT_NEAR(delta, c.expected, 1e-3f);
        // The tolerance above would accept 180.0005, so the range is checked on its own, open at
        // -180 and closed at 180.
        EXPECT_GT(delta, -180.0f);
        EXPECT_LE(delta, 180.0f);
    }
}

TEST(Mathf, LerpAngleGoesTheShortWayRound) {
    struct Case {
        float a;
        float b;
        float t;
        float expected;  // compared modulo 360
    };
    // From 0 to 270 the short turn is -90, so halfway is -45, the same heading as 315. The rows
    // with t = -1 and t = 2 show that t is clamped to the two ends.
    const Case cases[] = {
        {350, 10, 0.5f, 0},  {10, 350, 0.5f, 0},   {0, 270, 0.5f, 315}, {170, -170, 0.5f, 180},
        {0, 90, -1, 0},      {0, 90, 2, 90},       {350, 10, 2, 10},    {-720, 45, 1, 45},
        {20, 40, 0.25f, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "LerpAngle(" << c.a << ", " << c.b << ", " << c.t << ")");
        // DeltaAngle removes whole turns, so a result of -45 matches an expected 315. This makes
        // the check depend on DeltaAngle being right.
        EXPECT_NEAR(Mathf::DeltaAngle(c.expected, Mathf::LerpAngle(c.a, c.b, c.t)), 0.0f, 1e-3f);
    }
}

TEST(Mathf, MoveTowardsStopsAtTheTarget) {
    // The third argument is a distance, not a fraction. It is given as positive even when the
    // target lies below, and a step longer than the gap ends on the target: from 9, a step of 3
    // gives 10 and not 12.
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3.0f);
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(10, 10, 3), 10.0f);

    // The way from 350 to 10 goes up through 360, so a step of 5 gives 355; the return trip from
    // 10 goes down to 5.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(10, 350, 5), 5.0f, 1e-4f);
    // A step of 30 covers the gap of 20, and the result is the target as it was passed in, 10
    // rather than 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10.0f);
}

TEST(Mathf, SmoothStepEasesAndClamps) {
    EXPECT_EQ(Mathf::SmoothStep(2, 4, 0), 2.0f);
    EXPECT_EQ(Mathf::SmoothStep(2, 4, 1), 4.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(2, 4, 0.5f), 3.0f);
    // The curve is t * t * (3 - 2 * t): 0.0625 * 2.5 = 0.15625, below the 0.25 of a straight line.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 1, 0.25f), 0.15625f);
    EXPECT_EQ(Mathf::SmoothStep(2, 4, -1), 2.0f);
    EXPECT_EQ(Mathf::SmoothStep(2, 4, 5), 4.0f);
}

TEST(Mathf, SmoothDampApproachesWithoutOvershoot) {
    float value = 0;
    float velocity = 0;
    float previous = value;
    // Three hundred frames of 1/60 make five seconds, many times the smoothing time of 0.3. Value
    // and velocity are both fed back in, so each frame continues the motion of the one before.
    for (int frame = 0; frame < 300; ++frame) {
        value = Mathf::SmoothDamp(value, 10, velocity, 0.3f, Mathf::Infinity, 1.0f / 60);
        // Later frames build on this one, so an assertion that ends the test at the first bad
        // frame avoids a trail of follow-on failures.
        ASSERT_GE(value, previous) << "frame " << frame;
        ASSERT_LE(value, 10.0f) << "frame " << frame;
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    EXPECT_NEAR(velocity, 0.0f, 1e-2f);
}

TEST(Mathf, SmoothDampRespectsMaxSpeed) {
    float value = 0;
    float velocity = 0;
    const float maxSpeed = 2;
    for (int frame = 0; frame < 50; ++frame) {
        const float before = value;
        value = Mathf::SmoothDamp(value, 100, velocity, 0.5f, maxSpeed, 0.02f);
        // One frame may cover at most 2 * 0.02 = 0.04 units; the factor 1.001 allows for rounding
        // in the subtraction.
        ASSERT_LE(value - before, maxSpeed * 0.02f * 1.001f) << "frame " << frame;
    }
    // Fifty frames of 0.04 limit the travel to 2, so passing 1 rules out an implementation that
    // meets the limit by hardly moving.
    EXPECT_GT(value, 1.0f);  // it did move, at close to full speed for a second
}

TEST(Mathf, SmoothDampStopsAtTheTargetRatherThanOvershoot) {
    // Rushing in fast enough to pass the target this frame: arrive and stop.
    float velocity = 500;
    // Undamped, 500 units per second would cover 10 units in this frame, against a gap of 1. The
    // velocity must drop to zero as well, or the next call would carry on past the target.
    EXPECT_EQ(Mathf::SmoothDamp(9, 10, velocity, 0.3f, Mathf::Infinity, 0.02f), 10.0f);
    EXPECT_EQ(velocity, 0.0f);
    velocity = -500;
    // The same from the other side: what counts as passing the target depends on the direction of
    // approach.
    EXPECT_EQ(Mathf::SmoothDamp(-9, -10, velocity, 0.3f, Mathf::Infinity, 0.02f), -10.0f);
    EXPECT_EQ(velocity, 0.0f);
    // Moving away from the target is not an overshoot.
    velocity = -50;
    EXPECT_LT(Mathf::SmoothDamp(9, 10, velocity, 0.3f, Mathf::Infinity, 0.02f), 9.0f);
}

TEST(Mathf, SmoothDampWithNoTimePassingStaysPut) {
    float velocity = 3;
    // A velocity worked out as distance over elapsed time would be 0 / 0 here, so both value and
    // velocity must come back unchanged.
    EXPECT_EQ(Mathf::SmoothDamp(4, 10, velocity, 0.3f, Mathf::Infinity, 0), 4.0f);
    EXPECT_EQ(velocity, 3.0f);
}

TEST(Mathf, Approximately) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    // The tolerance grows with the size of the arguments: 0.5 apart is close at a million, while
    // 0.001 apart at 1 is not.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-3f));
}

TEST(Mathf, SignCountsZeroAsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    // Negative zero compares equal to zero, so it counts as positive too; a test of the sign bit
    // would give -1.
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(3.5f), 1.0f);
    // There is no dead zone around zero: however small, a negative value gives -1.
    EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
    EXPECT_EQ(Mathf::Sign(-8.0f), -1.0f);
}

TEST(Mathf, RoundingSendsHalvesToEven) {
    struct Case {
        float value;
        int round;
        int floor;
        int ceil;
    };
    // Ties go to the even neighbour, so 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. The 1e10 row
    // does not fit in an int and must saturate at the largest one, because a plain cast of such a
    // float is undefined in C++.
    const Case cases[] = {
        {2.5f, 2, 2, 3},   {3.5f, 4, 3, 4},     {0.5f, 0, 0, 1},    {1.5f, 2, 1, 2},    {-0.5f, 0, -1, 0},
        {-2.5f, -2, -3, -2}, {-3.5f, -4, -4, -3}, {2.4f, 2, 2, 3},  {2.6f, 3, 2, 3},    {-2.6f, -3, -3, -2},
        {7.0f, 7, 7, 7},   {-7.0f, -7, -7, -7}, {0.0f, 0, 0, 0},    {1e10f, 2147483647, 2147483647, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "value " << c.value);
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.round);
        EXPECT_EQ(Mathf::FloorToInt(c.value), c.floor);
        EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceil);
        // The saturated row is left out here: its int columns hold the limit of the type, not the
        // rounded value of 1e10.
        if (std::fabs(c.value) < 1e9f) {
            EXPECT_EQ(Mathf::Round(c.value), static_cast<float>(c.round));
            EXPECT_EQ(Mathf::Floor(c.value), static_cast<float>(c.floor));
            EXPECT_EQ(Mathf::Ceil(c.value), static_cast<float>(c.ceil));
        }
    }
}

TEST(Mathf, RepeatAndPingPong) {
    struct Case {
        float t;
        float repeat;    // Repeat(t, 3)
        float pingPong;  // PingPong(t, 3)
    };
    // Repeat has period 3 and PingPong period 6. At t = 4 Repeat gives 1, while PingPong is on its
    // way back at 3 - 1 = 2. Below zero Repeat wraps upward, so -1 gives 2 and not -1.
    const Case cases[] = {
        {0, 0, 0}, {1, 1, 1}, {3, 0, 3}, {4, 1, 2}, {6, 0, 0}, {7.5f, 1.5f, 1.5f}, {-1, 2, 1}, {-4, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "t = " << c.t);
        EXPECT_NEAR(Mathf::Repeat(c.t, 3), c.repeat, 1e-5f);
        EXPECT_NEAR(Mathf::PingPong(c.t, 3), c.pingPong, 1e-5f);
    }
    // A hair below zero must not come back as the full length.
    EXPECT_LT(Mathf::Repeat(-1e-9f, 360), 360.0f);
}

TEST(Mathf, AbsMinMaxAndFunctions) {
    EXPECT_EQ(Mathf::Abs(-2.5f), 2.5f);
    EXPECT_EQ(Mathf::Abs(-3), 3);
    EXPECT_EQ(Mathf::Min(2.0f, -1.0f), -1.0f);
    EXPECT_EQ(Mathf::Max(2, 5), 5);
    EXPECT_EQ(Mathf::Min(2, 5), 2);
    EXPECT_EQ(Mathf::Max(-2.0f, -5.0f), -2.0f);
    EXPECT_FLOAT_EQ(Mathf::Sqrt(9), 3);
    EXPECT_FLOAT_EQ(Mathf::Pow(2, 10), 1024);
    EXPECT_FLOAT_EQ(Mathf::Log(8, 2), 3);
    EXPECT_NEAR(Mathf::Sin(Mathf::PI / 2), 1, 1e-6f);
    EXPECT_NEAR(Mathf::Cos(Mathf::PI), -1, 1e-6f);
    // The first argument is y: the point x = -1, y = 1 lies at 135 degrees. Swapped arguments
    // would give -45.
    EXPECT_NEAR(Mathf::Atan2(1, -1), 3 * Mathf::PI / 4, 1e-6f);
    EXPECT_NEAR(Mathf::Acos(0) * Mathf::Rad2Deg, 90, 1e-4f);
}

TEST(Mathf, PerlinNoiseStaysInRangeAndVaries) {
    // The two trackers start at the opposite ends of the allowed range, so the first sample
    // replaces both.
    float lowest = 1;
    float highest = 0;
    // The grid takes 401 * 401 samples with x from about -27 to 27 and y from about 956 to 1044,
    // so negative coordinates and cells far from the origin are both covered.
    for (int i = -200; i <= 200; ++i) {
        for (int j = -200; j <= 200; ++j) {
            const float x = i * 0.137f;
            const float y = j * 0.219f + 1000;
            const float n = Mathf::PerlinNoise(x, y);
            ASSERT_GE(n, 0.0f) << x << ", " << y;
            ASSERT_LE(n, 1.0f) << x << ", " << y;
            lowest = std::fmin(lowest, n);
            highest = std::fmax(highest, n);
        }
    }
    // Real gradient noise spreads well across the range rather than hugging 0.5.
    EXPECT_LT(lowest, 0.2f);
    EXPECT_GT(highest, 0.8f);
}

TEST(Mathf, PerlinNoiseHasNoJumps) {
    // Walking across many lattice cells in small steps, each step changes the value by a small amount.
    const float step = 1e-3f;
    float previous = Mathf::PerlinNoise(-5.0f, 2.3f);
    float largestChange = 0;
    for (int i = 1; i <= 20000; ++i) {
        // The position comes from the index instead of a running sum, so rounding errors do not
        // pile up over 20000 steps.
        const float t = i * step;
        const float n = Mathf::PerlinNoise(-5.0f + t, 2.3f + 0.37f * t);
        largestChange = std::fmax(largestChange, std::fabs(n - previous));
        previous = n;
    }
    EXPECT_LT(largestChange, 5e-3f);
    // A constant function would pass the bound above; this rules it out.
    EXPECT_GT(largestChange, 0.0f);
}

TEST(Mathf, PerlinNoiseIsDeterministicAndSmooth) {
    // Near 100000 floats are 1/128 apart, so adding 1e-3 to that x rounds back to the same value;
    // for the last point the step in y is the one that moves.
    const float points[][2] = {{0.3f, 0.7f}, {12.25f, -3.5f}, {-100.1f, 55.5f}, {1e5f + 0.5f, 2.5f}};
    for (const auto& p : points) {
        SCOPED_TRACE(::testing::Message() << p[0] << ", " << p[1]);
        const float n = Mathf::PerlinNoise(p[0], p[1]);
        EXPECT_EQ(Mathf::PerlinNoise(p[0], p[1]), n);
        // A small step moves the value a little, never a jump.
        EXPECT_NEAR(Mathf::PerlinNoise(p[0] + 1e-3f, p[1]), n, 1e-2f);
        EXPECT_NEAR(Mathf::PerlinNoise(p[0], p[1] + 1e-3f), n, 1e-2f);
    }
    // Gradient noise is zero on the lattice, which maps to 0.5; between lattice points it is not constant.
    EXPECT_EQ(Mathf::PerlinNoise(3, -7), 0.5f);
    // Both points sit in the middle of neighbouring cells, so a pattern that repeated from cell to
    // cell would give equal values.
    EXPECT_NE(Mathf::PerlinNoise(3.5f, -7.5f), Mathf::PerlinNoise(4.5f, -7.5f));
}

}  // namespace
}  // namespace engine
