/*
 * Checks the three-component vector: its operators and conversions, the left-handed cross product,
 * signed angles, projections, and the functions that move or turn one vector towards another.
 * Simple results use plain equality, while those that go through roots or trigonometry use Near or
 * an explicit tolerance. Signed angles are checked against Quaternion::AngleAxis, so the two must
 * keep the same turning direction. The damping case is the one that feeds results from call to
 * call, through a position and a velocity.
 */
#include "engine/math/Vector3.h"

#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "tests/engine/math/MathExpect.h"

namespace engine {
namespace {

TEST(Vector3, DirectionsMatchTheAxes) {
    EXPECT_EQ(Vector3::right, Vector3(1, 0, 0));
    EXPECT_EQ(Vector3::up, Vector3(0, 1, 0));
    EXPECT_EQ(Vector3::forward, Vector3(0, 0, 1));
    EXPECT_EQ(Vector3::left, -Vector3::right);
    EXPECT_EQ(Vector3::down, -Vector3::up);
    EXPECT_EQ(Vector3::back, -Vector3::forward);
    EXPECT_EQ(Vector3::one, Vector3(1, 1, 1));
    EXPECT_EQ(Vector3(), Vector3::zero);
    // This fails the build, not the run, if the constants stop being constexpr.
    static_assert(Vector3::up.y == 1, "directions are usable at compile time");
}

TEST(Vector3, Arithmetic) {
    Vector3 v(1, 2, 3);
    EXPECT_EQ(v + Vector3(1, 1, 1), Vector3(2, 3, 4));
    EXPECT_EQ(v - Vector3(1, 1, 1), Vector3(0, 1, 2));
    EXPECT_EQ(v * 2, Vector3(2, 4, 6));
    EXPECT_EQ(2 * v, Vector3(2, 4, 6));
    EXPECT_EQ(v / 2, Vector3(0.5f, 1, 1.5f));
    EXPECT_EQ(-v, Vector3(-1, -2, -3));
    // The chain runs (1, 2, 3), (2, 2, 3), (2, 1, 3), (6, 3, 9) and ends at (3, 1.5, 4.5).
    v += Vector3(1, 0, 0);
    v -= Vector3(0, 1, 0);
    v *= 3;
    v /= 2;
    EXPECT_EQ(v, Vector3(3, 1.5f, 4.5f));
    EXPECT_NE(v, Vector3(3, 1.5f, 4.5001f));
    EXPECT_EQ(Vector3::Scale(Vector3(1, 2, 3), Vector3(-1, 0.5f, 2)), Vector3(-1, 1, 6));
    EXPECT_EQ(Vector3::Min(Vector3(1, 5, -3), Vector3(2, -5, 0)), Vector3(1, -5, -3));
    EXPECT_EQ(Vector3::Max(Vector3(1, 5, -3), Vector3(2, -5, 0)), Vector3(2, 5, 0));
}

TEST(Vector3, IndexReadsAndWritesComponents) {
    Vector3 v(4, 5, 6);
    EXPECT_EQ(v[0], 4.0f);
    EXPECT_EQ(v[2], 6.0f);
    v[1] = 9;
    EXPECT_EQ(v.y, 9.0f);
    const Vector3& constant = v;
    EXPECT_EQ(constant[1], 9.0f);
    EXPECT_THROW(v[3], std::out_of_range);
    EXPECT_THROW(constant[-1], std::out_of_range);
}

TEST(Vector3, ConvertsToAndFromVector2) {
    // Both conversions have to stay implicit for these initialisations to compile; going up fills
    // z with 0, going down drops it.
    const Vector3 raised = Vector2(1, 2);
    EXPECT_EQ(raised, Vector3(1, 2, 0));
    const Vector2 flattened = Vector3(1, 2, 3);
    EXPECT_EQ(flattened, Vector2(1, 2));
    // Both arguments convert to Vector2 first, so the z values 5 and -5 vanish and a 3-4-5
    // triangle remains. With z kept the distance would be about 11.2.
    EXPECT_FLOAT_EQ(Vector2::Distance(Vector3(0, 0, 5), Vector3(3, 4, -5)), 5);
}

TEST(Vector3, CrossFollowsTheLeftHandedAxes) {
    struct Case {
        Vector3 a;
        Vector3 b;
        Vector3 expected;
    };
    // The last row works out as (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3), and the row
    // before it shows that parallel vectors give zero.
    const Case cases[] = {
        {Vector3::right, Vector3::up, Vector3::forward},
        {Vector3::up, Vector3::forward, Vector3::right},
        {Vector3::forward, Vector3::right, Vector3::up},
        {Vector3::up, Vector3::right, Vector3::back},
        {Vector3(1, 2, 3), Vector3(1, 2, 3), Vector3::zero},
        {Vector3(1, 2, 3), Vector3(4, 5, 6), Vector3(-3, 6, -3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Cross(" << c.a << ", " << c.b << ")");
        EXPECT_EQ(Vector3::Cross(c.a, c.b), c.expected);
        // Swapping the operands must flip the sign. In the parallel row this may compare 0 with
        // -0, which are equal as floats.
        EXPECT_EQ(Vector3::Cross(c.b, c.a), -c.expected);
    }
}

TEST(Vector3, MagnitudeAndNormalize) {
    EXPECT_FLOAT_EQ(Vector3(2, 3, 6).magnitude(), 7);
    EXPECT_FLOAT_EQ(Vector3(2, 3, 6).sqrMagnitude(), 49);
    EXPECT_TRUE(Near(Vector3(2, 3, 6).normalized(), Vector3(2, 3, 6) / 7));
    EXPECT_TRUE(Near(Vector3::Normalize(Vector3(0, -4, 0)), Vector3::down));

    // Too short to have a direction worth trusting.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero);
    EXPECT_EQ(Vector3::zero.normalized(), Vector3::zero);
    // Together with the zero results for 1e-6 above and 5e-6 below, this places the cutoff between
    // 5e-6 and 2e-5: a vector just above it must still come out with length 1.
    EXPECT_NEAR(Vector3(2e-5f, 0, 0).normalized().magnitude(), 1, 1e-6f);

    Vector3 v(0, 0, 12);
    v.Normalize();
    EXPECT_EQ(v, Vector3::forward);
    // The in-place form has to obey the same cutoff as normalized(), writing zero into the vector.
    Vector3 tiny(0, 5e-6f, 0);
    tiny.Normalize();
    EXPECT_EQ(tiny, Vector3::zero);
}

TEST(Vector3, AngleAndSignedAngle) {
    struct Case {
        Vector3 from;
        Vector3 to;
        float expected;
    };
    // A zero vector on either side gives 0 degrees, not NaN. The last row guards small angles: its
    // cosine is about 1 - 5e-7, and floats just below 1 are about 6e-8 apart, so an arc cosine of
    // a float would miss the 1e-4 tolerance.
    const Case cases[] = {
        {Vector3::forward, Vector3::right, 90},     {Vector3::forward, Vector3::back, 180},
        {Vector3(1, 0, 0), Vector3(5, 0, 0), 0},    {Vector3(1, 0, 0), Vector3(1, 1, 0), 45},
        {Vector3::zero, Vector3::up, 0},            {Vector3::up, Vector3::zero, 0},
        {Vector3(1, 0, 0), Vector3(1, 1e-3f, 0), 0.0572958f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Angle(" << c.from << ", " << c.to << ")");
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.expected, 1e-4f);
    }

    // Signed the same way AngleAxis turns.
    for (float angle : {-170.0f, -90.0f, -30.0f, 0.0f, 10.0f, 90.0f, 179.0f}) {
        SCOPED_TRACE(::testing::Message() << angle << " degrees");
        const Vector3 axis(0.3f, 1, -0.2f);
        // The axis is tilted and not of unit length. Flattening forward onto the plane across it
        // makes the turn sweep exactly the given angle; a vector leaning along the axis would
        // sweep less.
        const Vector3 from = Vector3::ProjectOnPlane(Vector3::forward, axis);
        const Vector3 to = Quaternion::AngleAxis(angle, axis) * from;
        EXPECT_NEAR(Vector3::SignedAngle(from, to, axis), angle, 1e-3f);
        // Seen from the other end of the axis the same turn runs the other way, so only the sign
        // changes.
        EXPECT_NEAR(Vector3::SignedAngle(from, to, -axis), -angle, 1e-3f);
    }
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90, 1e-4f);
}

TEST(Vector3, ProjectReflect) {
    // The target need not be a unit vector: the dot product 8 over the squared length 4 gives 2,
    // and 2 * (0, 2, 0) = (0, 4, 0).
    EXPECT_TRUE(Near(Vector3::Project(Vector3(3, 4, 5), Vector3(0, 2, 0)), Vector3(0, 4, 0)));
    EXPECT_TRUE(Near(Vector3::Project(Vector3(1, 1, 0), Vector3(1, -1, 0)), Vector3::zero));
    // Dividing by the squared length would be 0 / 0 here. Project must give zero instead, and
    // ProjectOnPlane must then leave its vector as it was.
    EXPECT_EQ(Vector3::Project(Vector3(3, 4, 5), Vector3::zero), Vector3::zero);
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(Vector3(3, 4, 5), Vector3(0, 2, 0)), Vector3(3, 0, 5)));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(Vector3(3, 4, 5), Vector3::zero), Vector3(3, 4, 5)));
    // A ball dropping onto the ground at an angle bounces back up with the same along-ground motion.
    EXPECT_TRUE(Near(Vector3::Reflect(Vector3(1, -2, 3), Vector3::up), Vector3(1, 2, 3)));
    // Worked through: the dot product is -1, so (0, 0, 1) + 2 * (0, 0, -1) = (0, 0, -1).
    EXPECT_TRUE(Near(Vector3::Reflect(Vector3::forward, Vector3::back), Vector3::back));
}

TEST(Vector3, LerpClampsAndLerpUnclampedExtrapolates) {
    const Vector3 a(0, 10, -2);
    const Vector3 b(4, 20, 2);
    struct Case {
        float t;
        Vector3 clamped;
        Vector3 unclamped;
    };
    // At t = 0.25 both forms agree: 0 + 1, 10 + 2.5 and -2 + 1. Outside 0 to 1 the clamped form
    // stops at an endpoint while the other carries on along the line.
    const Case cases[] = {
        {-1, a, Vector3(-4, 0, -6)},
        {0.25f, Vector3(1, 12.5f, -1), Vector3(1, 12.5f, -1)},
        {2, b, Vector3(8, 30, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "t = " << c.t);
        EXPECT_TRUE(Near(Vector3::Lerp(a, b, c.t), c.clamped));
        EXPECT_TRUE(Near(Vector3::LerpUnclamped(a, b, c.t), c.unclamped));
    }
}

TEST(Vector3, SlerpTurnsTheDirectionAndLerpsTheLength) {
    // Direction and length are blended apart: halfway through the 90 degree turn is 45 degrees,
    // and halfway between lengths 1 and 3 is 2.
    const Vector3 mid = Vector3::Slerp(Vector3::forward, Vector3::right * 3, 0.5f);
    EXPECT_TRUE(Near(mid, Vector3(1, 0, 1).normalized() * 2));
    const Vector3 third = Vector3::Slerp(Vector3::forward, Vector3::right, 1.0f / 3);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward, third), 30, 1e-3f);
    EXPECT_NEAR(third.magnitude(), 1, 1e-6f);

    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::forward, Vector3::right, -2), Vector3::forward));
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::forward, Vector3::right, 3), Vector3::right));
    // Twice the 90 degree turn is 180 degrees, which ends at back.
    EXPECT_TRUE(Near(Vector3::SlerpUnclamped(Vector3::forward, Vector3::right, 2), Vector3::back));

    // Opposite directions: any way round, but still on the sphere.
    const Vector3 across = Vector3::Slerp(Vector3::up * 2, Vector3::down * 2, 0.5f);
    EXPECT_NEAR(across.magnitude(), 2, 1e-5f);
    // The axis of a half turn is not determined, so the test asks only for what holds for every
    // choice: the midpoint is at right angles to up. A plain Lerp would pass through zero here.
    EXPECT_NEAR(Vector3::Dot(across, Vector3::up), 0, 1e-5f);
    // Nothing to turn: plain Lerp.
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::zero, Vector3(2, 0, 0), 0.5f), Vector3(1, 0, 0)));
}

TEST(Vector3, MoveTowardsAndClampMagnitude) {
    EXPECT_TRUE(Near(Vector3::MoveTowards(Vector3::zero, Vector3(0, 0, 10), 3), Vector3(0, 0, 3)));
    EXPECT_EQ(Vector3::MoveTowards(Vector3(0, 0, 9), Vector3(0, 0, 10), 3), Vector3(0, 0, 10));
    // Start and target coincide and the step is 0, so scaling by step over distance would be 0 /
    // 0.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::one, Vector3::one, 0), Vector3::one);
    EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3(0, 30, 40), 5), Vector3(0, 3, 4)));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 3, 4), 10), Vector3(0, 3, 4));
}

TEST(Vector3, RotateTowardsTurnsAndStretchesByAtMostTheLimits) {
    // The two limits work separately: the angle limit is in radians and takes 30 of the 90
    // degrees, and the length limit lets 1 grow to 2 on its way to 4.
    const Vector3 step = Vector3::RotateTowards(Vector3::forward, Vector3::right * 4, 30 * Mathf::Deg2Rad, 1);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward, step), 30, 1e-3f);
    EXPECT_NEAR(Vector3::Angle(step, Vector3::right), 60, 1e-3f);
    EXPECT_NEAR(step.magnitude(), 2, 1e-5f);

    // Limits larger than what is left must land on the target, not turn past it.
    EXPECT_TRUE(Near(Vector3::RotateTowards(Vector3::forward, Vector3::right * 4, 10, 10), Vector3::right * 4));

    // A negative limit turns away, stopping when the vectors point opposite ways.
    const Vector3 away = Vector3::RotateTowards(Vector3::forward, Vector3::right, -30 * Mathf::Deg2Rad, 0);
    // The vectors start 90 degrees apart, and turning 30 away makes 120.
    EXPECT_NEAR(Vector3::Angle(away, Vector3::right), 120, 1e-3f);
    // Ten radians away is more than the 90 degrees left before the vectors are opposite, so the
    // turn stops at left.
    const Vector3 farAway = Vector3::RotateTowards(Vector3::forward, Vector3::right, -10, 0);
    EXPECT_TRUE(Near(farAway, Vector3::left));

    // Opposite vectors still turn, about some perpendicular.
    const Vector3 fromOpposite = Vector3::RotateTowards(Vector3::forward, Vector3::back, 90 * Mathf::Deg2Rad, 0);
    EXPECT_NEAR(Vector3::Dot(fromOpposite, Vector3::forward), 0, 1e-5f);
    EXPECT_NEAR(fromOpposite.magnitude(), 1, 1e-5f);
}

TEST(Vector3, SmoothDampArrivesWithoutOvershoot) {
    const Vector3 target(10, -5, 3);
    // Starting at the origin puts the whole path on a line through it. That is why the angle
    // between position and target can show any drift off the line.
    Vector3 position = Vector3::zero;
    Vector3 velocity = Vector3::zero;
    float previousDistance = Vector3::Distance(position, target);
    for (int frame = 0; frame < 300; ++frame) {
        // SmoothDamp reads and updates velocity, so the same variable must be passed every frame.
        // The 300 frames make 5 seconds, twenty times the smoothing time of 0.25.
        position = Vector3::SmoothDamp(position, target, velocity, 0.25f, Mathf::Infinity, 1.0f / 60);
        const float distance = Vector3::Distance(position, target);
        // The small slack allows for rounding once the position has all but settled. ASSERT stops
        // at the first bad frame instead of reporting every later one.
        ASSERT_LE(distance, previousDistance + 1e-6f) << "frame " << frame;
        // Moving straight at the target, never off the line to it.
        ASSERT_NEAR(Vector3::Angle(position, target), 0, 0.05f) << "frame " << frame;
        previousDistance = distance;
    }
    EXPECT_TRUE(Near(position, target, 1e-3f));

    // Limited speed.
    position = Vector3::zero;
    velocity = Vector3::zero;
    for (int frame = 0; frame < 50; ++frame) {
        const Vector3 before = position;
        position = Vector3::SmoothDamp(position, Vector3(0, 0, 100), velocity, 0.5f, 3, 0.02f);
        // A top speed of 3 allows 3 * 0.02 = 0.06 units a frame. The target is 100 away, so the
        // cap stays in force for all 50 frames; the factor 1.001 absorbs rounding.
        ASSERT_LE(Vector3::Distance(before, position), 3 * 0.02f * 1.001f) << "frame " << frame;
    }

    // Rushing in fast enough to pass the target this frame: arrive and stop.
    velocity = Vector3(0, 0, 500);
    // At speed 500 one frame covers 10 units with only 1 to go. The velocity must be cleared as
    // well, or the next call would start with the old rush.
    EXPECT_EQ(Vector3::SmoothDamp(Vector3(0, 0, 9), Vector3(0, 0, 10), velocity, 0.3f, Mathf::Infinity, 0.02f),
              Vector3(0, 0, 10));
    EXPECT_EQ(velocity, Vector3::zero);

    // No time passing, no movement.
    velocity = Vector3(1, 2, 3);
    // With a time step of 0, any division by it must not leak NaN into the position. Only the
    // position is checked, not the velocity.
    EXPECT_EQ(Vector3::SmoothDamp(Vector3::one, target, velocity, 0.3f, Mathf::Infinity, 0), Vector3::one);
}

}  // namespace
}  // namespace engine
