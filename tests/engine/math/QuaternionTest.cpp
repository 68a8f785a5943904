/*
 * Checks Quaternion against answers reached some other way: quarter turns worked by hand, the
 * half-angle formula in Reference, or an operation followed by its opposite. Because q and -q
 * describe the same turn, many comparisons go through SameRotation or through turned vectors;
 * EXPECT_EQ is kept for results with one required form, such as an identity fallback or a reached
 * target. The axis and Euler tables fix the sign and order conventions that the later tests build
 * on. Degenerate input (zero vectors, opposite directions, pitch at the poles) has its own cases.
 */
#include "engine/math/Quaternion.h"

#include <cmath>
#include <initializer_list>

#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "tests/engine/math/MathExpect.h"

namespace engine {
namespace {

// A rotation of angle degrees about axis, from the textbook half-angle formula and nothing else of ours.
Quaternion Reference(float angle, Vector3 axis) {
    // The axis is a copy, so the caller's vector keeps its length. It must be of unit length here,
    // or the result would not be a unit quaternion.
    axis.Normalize();
    // For 90 degrees about up the half angle is 45, which gives (0, 0.7071, 0, 0.7071).
    const float half = angle * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

// The range is half open: 0 belongs to it and 360 does not. A NaN fails both comparisons and so
// counts as out of range.
bool InDegreeRange(float angle) { return angle >= 0.0f && angle < 360.0f; }

TEST(Quaternion, DefaultIsIdentity) {
    EXPECT_EQ(Quaternion(), Quaternion::identity);
    // The components come in the order x, y, z, w, with the scalar part last.
    EXPECT_EQ(Quaternion::identity, Quaternion(0, 0, 0, 1));
    EXPECT_EQ(Quaternion::identity * Vector3(1, 2, 3), Vector3(1, 2, 3));
}

TEST(Quaternion, AngleAxisTurnsTheWayTheAxesSay) {
    struct Case {
        float angle;
        Vector3 axis;
        Vector3 input;
        Vector3 expected;
    };
    // These rows fix the sense of a positive turn: about up it takes forward to right, about right
    // it takes up to forward, and about forward it takes right to up. At 450 degrees the half
    // angle is 225, so the formula gives the negated components of the 90 degree turn, yet vectors
    // must land in the same place.
    const Case cases[] = {
        {90, Vector3::up, Vector3::forward, Vector3::right},
        {90, Vector3::up, Vector3::right, Vector3::back},
        {-90, Vector3::up, Vector3::forward, Vector3::left},
        {180, Vector3::up, Vector3::forward, Vector3::back},
        {90, Vector3::right, Vector3::forward, Vector3::down},
        {90, Vector3::right, Vector3::up, Vector3::forward},
        {90, Vector3::forward, Vector3::up, Vector3::left},
        {90, Vector3::forward, Vector3::right, Vector3::up},
        {90, Vector3::down, Vector3::forward, Vector3::left},
        {90, Vector3(0, 5, 0), Vector3::forward, Vector3::right},  // axis length does not matter
        {450, Vector3::up, Vector3::forward, Vector3::right},
        {120, Vector3(1, 1, 1), Vector3::right, Vector3::up},  // a third of a turn about the diagonal cycles x, y, z
        {0, Vector3::up, Vector3(1, 2, 3), Vector3(1, 2, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.angle << " degrees about " << c.axis << " applied to " << c.input);
        const Quaternion q = Quaternion::AngleAxis(c.angle, c.axis);
        EXPECT_TRUE(Near(q * c.input, c.expected));
        // The turned vector alone says nothing about a twist around it, so the whole rotation is
        // compared with the formula too.
        EXPECT_TRUE(SameRotation(q, Reference(c.angle, c.axis)));
    }
}

TEST(Quaternion, AngleAxisWithZeroAxisIsIdentity) {
    // A zero axis cannot be normalised; the result is the exact identity instead of a quaternion
    // of NaNs.
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero), Quaternion::identity);
}

TEST(Quaternion, EulerOrderPinnedByHand) {
    // Each case is a pair of quarter turns that give different answers in the two possible orders.
    struct Case {
        // Pitch about x, yaw about y and roll about z, in degrees.
        Vector3 angles;
        Vector3 input;
        Vector3 expected;
    };
    const Case cases[] = {
        // Pitch then yaw: forward dips to down, and yaw leaves down alone (yaw first would give right).
        {{90, 90, 0}, Vector3::forward, Vector3::down},
        // Roll then yaw: up rolls to left, then yaws to forward (yaw first would give left).
        {{0, 90, 90}, Vector3::up, Vector3::forward},
        // Roll then pitch: right rolls to up, then pitches to forward (pitch first would give up).
        {{90, 0, 90}, Vector3::right, Vector3::forward},
        // All three: right rolls to up, pitches to forward, yaws to right.
        {{90, 90, 90}, Vector3::right, Vector3::right},
        {{90, 90, 90}, Vector3::up, Vector3::forward},
        {{90, 90, 90}, Vector3::forward, Vector3::down},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Euler" << c.angles << " applied to " << c.input);
        EXPECT_TRUE(Near(Quaternion::Euler(c.angles) * c.input, c.expected));
    }
}

TEST(Quaternion, EulerIsRollThenPitchThenYaw) {
    // The table includes angles beyond a full turn and a pitch past the vertical. They need no
    // special expected values, since the test compares turned vectors and not angles.
    const Vector3 angleTable[] = {
        {30, 45, 60}, {-20, 170, 35}, {80, -135, -90}, {10, 400, -370}, {-89, 12, 190}, {135, 20, 45}, {0, 0, 0},
    };
    for (const Vector3& angles : angleTable) {
        SCOPED_TRACE(::testing::Message() << "Euler" << angles);
        const Quaternion combined = Quaternion::Euler(angles.x, angles.y, angles.z);
        // The form with three floats and the form with a vector must agree exactly, not just
        // closely.
        EXPECT_EQ(combined, Quaternion::Euler(angles));
        for (const Vector3& v : {Vector3::forward, Vector3::up, Vector3::right, Vector3(1, -2, 0.5f)}) {
            // Each turn is about a fixed world axis and not one carried along by the turn before.
            // Applied to a vector as roll, pitch, yaw, this equals the product yaw * pitch * roll,
            // so reordering these three lines changes the convention being tested.
            Vector3 stepped = Reference(angles.z, Vector3::forward) * v;
            stepped = Reference(angles.x, Vector3::right) * stepped;
            stepped = Reference(angles.y, Vector3::up) * stepped;
            EXPECT_TRUE(Near(combined * v, stepped)) << "for " << v;
        }
    }
}

TEST(Quaternion, EulerAnglesReadBackExactlyOffThePoles) {
    struct Case {
        Vector3 input;
        Vector3 expected;
    };
    // Angles read back in [0, 360), so 725 becomes 5 and -350 becomes 10. Past the vertical, pitch
    // turns into 180 minus itself while yaw and roll each gain 180: (-135, 30, 10) has pitch 315,
    // the same angle as -45, with yaw 210 and roll 190.
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-30, -45, -60}, {330, 315, 300}},
        {{370, 725, -350}, {10, 5, 10}},
        {{-89, 1, 359}, {271, 1, 359}},
        {{0, 180, 0}, {0, 180, 0}},
        {{45, 0, 0}, {45, 0, 0}},
        // Pitch past the vertical flips over: the same rotation with pitch in [-90, 90].
        {{120, 0, 0}, {60, 180, 180}},
        {{180, 0, 0}, {0, 180, 180}},
        {{-135, 30, 10}, {315, 210, 190}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Euler" << c.input);
        const Vector3 angles = Quaternion::Euler(c.input).eulerAngles();
        EXPECT_TRUE(Near(angles, c.expected, 1e-3f));
        // The triple must also rebuild the rotation it came from, which holds or fails whatever
        // expected numbers the table lists.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(angles), Quaternion::Euler(c.input)));
    }
}

TEST(Quaternion, EulerAnglesAtThePolesPutTheTurnIntoYaw) {
    struct Case {
        Vector3 input;
        Vector3 expected;
    };
    // At pitch 90 the yaw that comes back is yaw minus roll, 30 - 20 = 10. At pitch -90 it is
    // their sum, 30 + 20 = 50, and -100 - 100 = -200 reads as 160.
    const Case cases[] = {
        // Nose straight down: roll turns about the same line as yaw, against it.
        {{90, 30, 20}, {90, 10, 0}},
        {{90, 0, 0}, {90, 0, 0}},
        {{450, 10, 0}, {90, 10, 0}},
        // Nose straight up: roll and yaw add.
        {{-90, 30, 20}, {270, 50, 0}},
        {{270, 0, 45}, {270, 45, 0}},
        {{-90, -100, -100}, {270, 160, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Euler" << c.input);
        const Quaternion q = Quaternion::Euler(c.input);
        const Vector3 angles = q.eulerAngles();
        EXPECT_TRUE(Near(angles, c.expected, 1e-3f));
        // Yaw and roll cannot be told apart at a pole, so one of them has to be fixed for the
        // answer to be unique. Roll is the one, and it must be exactly zero, not a small
        // remainder.
        EXPECT_EQ(angles.z, 0.0f);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(angles), q));
    }
}

TEST(Quaternion, EulerAnglesRoundTripOverASweep) {
    // Pitches at, next to and past the poles, with yaw and roll spread over more than a full turn either way.
    const float pitches[] = {-450, -270, -180, -91, -90, -89.9999f, -89.99f, -45, -0.001f, 0, 0.001f,
                             30,   89.99f, 89.9999f, 90, 90.0001f, 91, 179, 180, 269.9999f, 270, 360, 725};
    const float turns[] = {-725, -360, -180, -90, -33, 0, 15, 90, 179.5f, 180, 270, 359.999f, 360, 540};
    // The loops cover 23 * 14 * 14 = 4508 combinations. The assertions inside end the test at the
    // first bad one, and the trace names its three angles.
    for (float pitch : pitches) {
        for (float yaw : turns) {
            for (float roll : turns) {
                SCOPED_TRACE(::testing::Message() << "Euler(" << pitch << ", " << yaw << ", " << roll << ")");
                const Quaternion q = Quaternion::Euler(pitch, yaw, roll);
                const Vector3 angles = q.eulerAngles();
                // The upper bound is easy to miss by rounding: adding 360 to an angle of -1e-6
                // gives exactly 360 in a float, which is out of range.
                ASSERT_TRUE(InDegreeRange(angles.x) && InDegreeRange(angles.y) && InDegreeRange(angles.z))
                    << angles;
                // Pitch is reported between -90 and 90, which in the [0, 360) form means 0 to 90
                // or 270 up to 360. Anything in between belongs to the flipped triple.
                ASSERT_TRUE(angles.x <= 90.0f || angles.x >= 270.0f) << angles;
                ASSERT_TRUE(SameRotation(Quaternion::Euler(angles), q, 1e-4f)) << angles;
            }
        }
    }
}

TEST(Quaternion, EulerAnglesOfRotationsBuiltOtherWays) {
    // These do not come from Euler, so their component signs and angles are not tied to its way of
    // building them. Looking straight up or down puts pitch at a pole, four halves are a 120
    // degree turn about the diagonal, and (0, 0, 0, -1) is the identity with its sign flipped.
    const Quaternion rotations[] = {
        Quaternion::LookRotation(Vector3::up),
        Quaternion::LookRotation(Vector3::down, Vector3::left),
        Quaternion::AngleAxis(37, Vector3(1, 2, 3)),
        Quaternion::AngleAxis(200, Vector3(-1, 0.5f, 0)) * Quaternion::AngleAxis(-80, Vector3::right),
        Quaternion(0.5f, 0.5f, 0.5f, 0.5f),
        Quaternion(0, 0, 0, -1),
    };
    for (const Quaternion& q : rotations) {
        SCOPED_TRACE(::testing::Message() << q);
        const Vector3 angles = q.eulerAngles();
        EXPECT_TRUE(InDegreeRange(angles.x) && InDegreeRange(angles.y) && InDegreeRange(angles.z)) << angles;
        EXPECT_TRUE(SameRotation(Quaternion::Euler(angles), q, 1e-4f)) << angles;
    }
    // Looking straight up reads as pitch -90, written 270, with no yaw or roll left over.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up).eulerAngles(), {270, 0, 0}, 1e-3f));
}

TEST(Quaternion, LookRotationPointsForwardAndKeepsUpInThePlane) {
    struct Case {
        Vector3 forward;
        Vector3 up;
    };
    const Case cases[] = {
        {Vector3::forward, Vector3::up},
        {Vector3::right, Vector3::up},
        {Vector3::back, Vector3::up},
        {Vector3(1, 2, 3), Vector3::up},
        {Vector3(0, -5, 0.1f), Vector3::up},
        {Vector3(3, 0, -4), Vector3(0, 1, 1)},  // up need not be at right angles to forward
        {Vector3::forward, Vector3::right},
        {Vector3(-2, 1, 7), Vector3(0.3f, -1, 0.2f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "LookRotation(" << c.forward << ", " << c.up << ")");
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        const Vector3 forward = c.forward.normalized();
        const Vector3 up = q * Vector3::up;
        EXPECT_TRUE(Near(q * Vector3::forward, forward));
        // The cross product is the normal of the plane through forward and the requested up, so a
        // zero dot product puts the turned up in that plane. Together with the right angle to
        // forward and the positive dot product below, that leaves a single possible direction.
        EXPECT_NEAR(Vector3::Dot(up, Vector3::Cross(forward, c.up).normalized()), 0.0f, 1e-5f);
        EXPECT_NEAR(Vector3::Dot(up, forward), 0.0f, 1e-5f);
        EXPECT_GT(Vector3::Dot(up, c.up), 0.0f);
        // The dot product of a quaternion with itself is its squared length.
        EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-5f);
    }
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right), Quaternion::AngleAxis(90, Vector3::up)));
    // With the nose left straight ahead, asking for left as up is a pure roll: 90 degrees about
    // forward takes up to left.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward, Vector3::left),
                             Quaternion::AngleAxis(90, Vector3::forward)));
}

TEST(Quaternion, LookRotationDegenerateInputs) {
    // Without a forward direction there is nothing to look along, so the answer is the identity
    // even when an up is given.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero, Vector3::right), Quaternion::identity);

    struct Case {
        Vector3 forward;
        Vector3 up;
    };
    // Forward along up (either way), or no up at all: still a proper rotation that looks the right way.
    const Case cases[] = {
        {Vector3::up, Vector3::up},
        {Vector3::down, Vector3::up},
        {Vector3(0, 3, 0), Vector3(0, -2, 0)},
        {Vector3(1, 1, 0), Vector3(2, 2, 0)},
        {Vector3::forward, Vector3::zero},
        {Vector3::back, Vector3::back},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "LookRotation(" << c.forward << ", " << c.up << ")");
        // In these rows the cross product of forward and up is zero, so it cannot supply a
        // sideways axis. Looking back is the hardest: a half turn about many axes would do, yet
        // LookRotation and FromToRotation must settle on the same one for the last check to hold.
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(q * Vector3::forward, c.forward.normalized()));
        EXPECT_NEAR(Vector3::Dot(q * Vector3::up, q * Vector3::forward), 0.0f, 1e-5f);
        // With no usable up, the nose takes the shortest way from straight ahead.
        EXPECT_TRUE(SameRotation(q, Quaternion::FromToRotation(Vector3::forward, c.forward)));
    }
}

TEST(Quaternion, FromToRotationTakesFromOntoTo) {
    struct Case {
        Vector3 from;
        Vector3 to;
    };
    // For nearly opposite vectors the cross product that gives the axis almost vanishes: (1, 0, 0)
    // with (-1, 1e-4, 0) gives (0, 0, 1e-4). Normalising something that small can magnify rounding
    // errors, so these rows guard the change-over to the exactly opposite case.
    const Case cases[] = {
        {Vector3::forward, Vector3::right},
        {Vector3::up, Vector3(1, 1, 0)},
        {Vector3(1, 2, 3), Vector3(-3, 0.5f, 2)},
        {Vector3(0.2f, 0, 0), Vector3(0, 0, 9)},  // lengths do not matter
        {Vector3(1, 2, 3), Vector3(1, 2, 3)},
        // Opposite and nearly opposite: no unique axis, any half turn will do.
        {Vector3::forward, Vector3::back},
        {Vector3::up, Vector3::down},
        {Vector3::right, Vector3::left},
        {Vector3(1, 2, 3), Vector3(-2, -4, -6)},
        {Vector3(1, 0, 0), Vector3(-1, 1e-4f, 0)},
        {Vector3(0, 0, 1), Vector3(1e-7f, 0, -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "FromToRotation(" << c.from << ", " << c.to << ")");
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-5f);
        // This alone would allow an extra twist about the target direction; the angle check that
        // follows excludes it.
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized()));
        // The smallest such turn: by exactly the angle between them.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), Vector3::Angle(c.from, c.to), 1e-3f);
    }
    // A zero vector has no direction to turn from, so the result is the identity.
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero, Vector3::up), Quaternion::identity);
}

TEST(Quaternion, CompositionAppliesTheRightHandSideFirst) {
    const Quaternion yaw = Quaternion::AngleAxis(90, Vector3::up);
    const Quaternion pitch = Quaternion::AngleAxis(90, Vector3::right);
    // Pitch first takes forward to down, which yaw leaves alone.
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::forward, Vector3::down));
    // Yaw first takes forward to right, which pitch leaves alone.
    EXPECT_TRUE(Near((pitch * yaw) * Vector3::forward, Vector3::right));

    const Quaternion a = Quaternion::Euler(10, 70, -30);
    const Quaternion b = Quaternion::AngleAxis(-50, Vector3(1, 3, -2));
    const Vector3 v(0.5f, -2, 4);
    // General angles leave no component at zero, so a mistake in the product that the quarter
    // turns above cannot show has a chance to appear here.
    EXPECT_TRUE(Near((a * b) * v, a * (b * v)));
}

TEST(Quaternion, InverseUndoes) {
    // The last entry has squared length 30. Its conjugate alone would give a product with w = 30,
    // so the inverse must also divide by the squared length.
    const Quaternion rotations[] = {Quaternion::Euler(10, 70, -30), Quaternion::AngleAxis(181, Vector3(1, 1, 0)),
                                    Quaternion(1, 2, 3, 4)};
    const Vector3 v(3, -1, 2);
    for (const Quaternion& q : rotations) {
        SCOPED_TRACE(::testing::Message() << q);
        EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity));
        EXPECT_TRUE(SameRotation(Quaternion::Inverse(q) * q, Quaternion::identity));
        // The components are checked one by one as well, since the product has to be the identity
        // itself with w = +1, not its negated twin or a scaled copy.
        const Quaternion product = Quaternion::Inverse(q) * q;
        EXPECT_NEAR(product.x, 0.0f, 1e-6f);
        EXPECT_NEAR(product.y, 0.0f, 1e-6f);
        EXPECT_NEAR(product.z, 0.0f, 1e-6f);
        EXPECT_NEAR(product.w, 1.0f, 1e-6f);  // also for a quaternion that is not of unit length
        const Quaternion unit = q.normalized();
        // The vector is turned with the unit form, so the length of q plays no part in this check.
        EXPECT_TRUE(Near(Quaternion::Inverse(unit) * (unit * v), v, 1e-4f));
    }
}

TEST(Quaternion, AngleIsTheShortestTurnBetween) {
    struct Case {
        float angle;
        Vector3 axis;
        float expected;
    };
    // The result is the smaller of the two ways round: 270 gives 90, -45 gives 45 and 360 gives 0.
    // The 0.01 degree row is a precision check: the cosine of its half angle rounds to 1 in a
    // float, so taking the arc cosine of the dot product would give 0 and miss the tolerance.
    const Case cases[] = {
        {0, Vector3::up, 0},          {0.01f, Vector3::right, 0.01f}, {30, Vector3(1, 2, 3), 30},
        {179, Vector3::forward, 179}, {180, Vector3::up, 180},        {270, Vector3::up, 90},
        {-45, Vector3::right, 45},    {360, Vector3::up, 0},
    };
    const Quaternion base = Quaternion::Euler(20, -60, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.angle << " about " << c.axis);
        const Quaternion turn = Quaternion::AngleAxis(c.angle, c.axis);
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, turn), c.expected, 1e-3f);
        // The angle between two rotations does not depend on where they start or on which side the
        // extra turn is multiplied, so base must drop out in both forms.
        EXPECT_NEAR(Quaternion::Angle(base, turn * base), c.expected, 1e-3f);
        EXPECT_NEAR(Quaternion::Angle(base, base * turn), c.expected, 1e-3f);
    }
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    // Negating the four components leaves the turn unchanged, so the angle is 0 and not 360.
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion(-q.x, -q.y, -q.z, -q.w)), 0.0f, 1e-3f);
}

TEST(Quaternion, ToAngleAxisInvertsAngleAxis) {
    struct Case {
        float angle;
        Vector3 axis;
    };
    // A turn of 270 about forward comes back as it went in, not shortened to 90 about back as
    // Angle would measure it.
    const Case cases[] = {{90, Vector3::up}, {30, Vector3(1, 2, 3)}, {179, Vector3::left}, {270, Vector3::forward}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.angle << " about " << c.axis);
        float angle = 0;
        Vector3 axis;
        Quaternion::AngleAxis(c.angle, c.axis).ToAngleAxis(angle, axis);
        EXPECT_NEAR(angle, c.angle, 1e-3f);
        EXPECT_TRUE(Near(axis, c.axis.normalized()));
    }
    // The starting value of -1 shows that the call really writes the zero.
    float angle = -1;
    Vector3 axis;
    Quaternion::identity.ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    // No turn has no axis of its own, but the caller still receives one of unit length and can
    // pass it back to AngleAxis.
    EXPECT_NEAR(axis.magnitude(), 1.0f, 1e-6f);
}

TEST(Quaternion, LerpAndSlerpClampT) {
    const Quaternion a = Quaternion::Euler(10, 20, 30);
    const Quaternion b = Quaternion::Euler(-40, 100, 5);
    // The list includes a value just outside the range, -1e-3, as well as values far from it; the
    // loop below does the same at the upper end with 1.001.
    for (float t : {-5.0f, -0.5f, -1e-3f}) {
        SCOPED_TRACE(::testing::Message() << "t = " << t);
        EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, t), a));
        EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, t), a));
    }
    for (float t : {1.001f, 1.5f, 10.0f}) {
        SCOPED_TRACE(::testing::Message() << "t = " << t);
        EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, t), b));
        EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, t), b));
    }
    // The unclamped forms carry on along the arc.
    const Quaternion turn = Quaternion::AngleAxis(30, Vector3::up);
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(Quaternion::identity, turn, 2),
                             Quaternion::AngleAxis(60, Vector3::up)));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(Quaternion::identity, turn, -1),
                             Quaternion::AngleAxis(-30, Vector3::up)));
    // Lerp blends components, so its speed is not constant: twice the turn minus the identity
    // comes to about 58 degrees, not 60. The loose bound just shows that it went on past 30.
    EXPECT_GT(Quaternion::Angle(Quaternion::identity, Quaternion::LerpUnclamped(Quaternion::identity, turn, 2)), 45);
}

TEST(Quaternion, SlerpMovesAtConstantSpeedAlongTheShortArc) {
    const Quaternion target = Quaternion::AngleAxis(120, Vector3(1, -1, 2));
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) {
        SCOPED_TRACE(::testing::Message() << "t = " << t);
        // Constant speed means that the fraction t of the path is the fraction t of the angle: 30
        // degrees at 0.25, 96 at 0.8.
        EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::identity, target, t),
                                 Quaternion::AngleAxis(120 * t, Vector3(1, -1, 2))));
    }

    // The same target written as -q must not send the interpolation the long way round.
    const Quaternion sixty = Quaternion::AngleAxis(60, Vector3::up);
    const Quaternion negated(-sixty.x, -sixty.y, -sixty.z, -sixty.w);
    const Quaternion thirty = Quaternion::AngleAxis(30, Vector3::up);
    // The dot product with the identity is negative here, so one end has to be negated before
    // blending. Otherwise the path would run 300 degrees the other way and stand at -150 halfway.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::identity, negated, 0.5f), thirty));
    // At the midpoint the two ends weigh the same, so Lerp and Slerp agree in direction and the
    // exact half angle can be expected from both.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(Quaternion::identity, negated, 0.5f), thirty));

    // From -170 to 170 degrees of yaw the short way passes through 180, not 0.
    const Quaternion from = Quaternion::AngleAxis(-170, Vector3::up);
    const Quaternion to = Quaternion::AngleAxis(170, Vector3::up);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, to, 0.5f), Quaternion::AngleAxis(180, Vector3::up)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(from, to, 0.5f), Quaternion::AngleAxis(180, Vector3::up)));
    // The short way is 20 degrees, so a quarter of it is 5; the long way of 340 would give 85.
    EXPECT_NEAR(Quaternion::Angle(from, Quaternion::Slerp(from, to, 0.25f)), 5.0f, 1e-3f);
}

TEST(Quaternion, RotateTowardsStepsWithoutOvershooting) {
    const Quaternion target = Quaternion::AngleAxis(90, Vector3::up);
    const Quaternion step = Quaternion::RotateTowards(Quaternion::identity, target, 30);
    EXPECT_TRUE(SameRotation(step, Quaternion::AngleAxis(30, Vector3::up)));
    // The gap is 90, so a limit of 200 arrives in one call and returns the target exactly, without
    // rounding from a blend.
    EXPECT_EQ(Quaternion::RotateTowards(Quaternion::identity, target, 200), target);
    // With no gap left, the fraction step / angle would divide by zero, so a target already
    // reached must be handled apart.
    EXPECT_EQ(Quaternion::RotateTowards(target, target, 5), target);

    Quaternion current = Quaternion::Euler(0, 0, 0);
    const Quaternion goal = Quaternion::Euler(40, -150, 10);
    const float start = Quaternion::Angle(current, goal);
    // A hundred steps of 7 degrees total 700, more than the 180 that can separate two rotations,
    // so the goal is certain to be reached and the remaining steps check that it is held.
    for (int i = 1; i <= 100; ++i) {
        current = Quaternion::RotateTowards(current, goal, 7);
        // The gap must shrink by the full 7 degrees per step until it hits zero. The tolerance is
        // wider than elsewhere because each step starts from the rounded result of the last.
        EXPECT_NEAR(Quaternion::Angle(current, goal), std::fmax(0.0f, start - 7.0f * i), 1e-2f) << "step " << i;
    }
}

TEST(Quaternion, NormalizeMakesUnitLengthAndRescuesZero) {
    const Quaternion q = Quaternion::Normalize(Quaternion(1, 2, 3, 4));
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f);
    // Scaling must keep the proportions: y was twice x before and still is.
    EXPECT_NEAR(q.x * 2, q.y, 1e-6f);
    // A zero quaternion has no length to divide by and becomes the identity, so later products
    // stay valid rotations.
    EXPECT_EQ(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity);
    Quaternion inPlace(0, 0, 3, 0);
    inPlace.Normalize();
    // The member form changes the object itself: dividing by the length 3 leaves exactly (0, 0, 1,
    // 0), a half turn about z.
    EXPECT_EQ(inPlace, Quaternion(0, 0, 1, 0));
}

}  // namespace
}  // namespace engine
