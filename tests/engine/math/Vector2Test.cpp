/*
 * Checks the two-component vector against hand-worked numbers, from its constants and operators to
 * interpolation and limited steps. Each case builds its own values, so no state passes between
 * cases and their order doesn't matter. Results are mostly compared with the type's own equality,
 * while lengths, dot products and other results that may round use the float-tolerant macro.
 */
#include "engine/math/Vector2.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Vector2, ConstantsAndArithmetic) {
    EXPECT_EQ(Vector2(), Vector2::zero);
    EXPECT_EQ(Vector2::one, Vector2(1, 1));
    EXPECT_EQ(Vector2::up, Vector2(0, 1));
    EXPECT_EQ(Vector2::right, Vector2(1, 0));
    EXPECT_EQ(Vector2::left, -Vector2::right);
    EXPECT_EQ(Vector2::down, -Vector2::up);

    Vector2 v(3, 4);
    EXPECT_EQ(v + Vector2(1, 2), Vector2(4, 6));
    EXPECT_EQ(v - Vector2(1, 2), Vector2(2, 2));
    EXPECT_EQ(v * 2, Vector2(6, 8));
    EXPECT_EQ(0.5f * v, Vector2(1.5f, 2));
    EXPECT_EQ(v / 4, Vector2(0.75f, 1));
    // The four steps chain on one variable: (3, 4) becomes (4, 5), (4, 3), (8, 6) and finally (2,
    // 1.5).
    v += Vector2(1, 1);
    v -= Vector2(0, 2);
    v *= 2;
    v /= 4;
    EXPECT_EQ(v, Vector2(2, 1.5f));
    EXPECT_NE(v, Vector2(2, 1.5001f));
    EXPECT_EQ(Vector2::Scale(Vector2(2, 3), Vector2(-1, 2)), Vector2(-2, 6));
    EXPECT_EQ(Vector2::Min(Vector2(2, -3), Vector2(-1, 2)), Vector2(-1, -3));
    EXPECT_EQ(Vector2::Max(Vector2(2, -3), Vector2(-1, 2)), Vector2(2, 2));
}

TEST(Vector2, IndexReadsAndWritesComponents) {
    Vector2 v(7, 8);
    EXPECT_EQ(v[0], 7.0f);
    v[1] = 2;
    EXPECT_EQ(v.y, 2.0f);
    const Vector2& constant = v;
    EXPECT_EQ(constant[1], 2.0f);
    EXPECT_THROW(v[2], std::out_of_range);
    EXPECT_THROW(constant[-1], std::out_of_range);
}

TEST(Vector2, LengthsAndDirections) {
    EXPECT_FLOAT_EQ(Vector2(3, 4).magnitude(), 5);
    EXPECT_FLOAT_EQ(Vector2(3, 4).sqrMagnitude(), 25);
    EXPECT_FLOAT_EQ(Vector2(3, 4).normalized().x, 0.6f);
    // A length of 1e-6 counts as having no direction, so the result is zero and not a unit vector.
    EXPECT_EQ(Vector2(1e-6f, 0).normalized(), Vector2::zero);
    Vector2 v(0, -9);
    v.Normalize();
    EXPECT_EQ(v, Vector2::down);
    EXPECT_FLOAT_EQ(Vector2::Dot(Vector2(1, 2), Vector2(3, -4)), -5);
    EXPECT_FLOAT_EQ(Vector2::Distance(Vector2(1, 1), Vector2(4, 5)), 5);
}

TEST(Vector2, LerpClampsAndLerpUnclampedExtrapolates) {
    const Vector2 a(0, 10);
    const Vector2 b(4, 20);
    EXPECT_EQ(Vector2::Lerp(a, b, -1), a);
    EXPECT_EQ(Vector2::Lerp(a, b, 5), b);
    EXPECT_EQ(Vector2::Lerp(a, b, 0.5f), Vector2(2, 15));
    // With t = 2 the result runs one whole span past b: 0 + 4 * 2 = 8 and 10 + 10 * 2 = 30.
    EXPECT_EQ(Vector2::LerpUnclamped(a, b, 2), Vector2(8, 30));
    EXPECT_EQ(Vector2::LerpUnclamped(a, b, -1), Vector2(-4, 0));
}

TEST(Vector2, MoveTowardsAndClampMagnitude) {
    EXPECT_EQ(Vector2::MoveTowards(Vector2::zero, Vector2(0, 10), 4), Vector2(0, 4));
    // Only 1 unit is left and the step is 4, so the move must land on the target and not at 13.
    EXPECT_EQ(Vector2::MoveTowards(Vector2(0, 9), Vector2(0, 10), 4), Vector2(0, 10));
    EXPECT_EQ(Vector2::MoveTowards(Vector2::one, Vector2::one, 1), Vector2::one);
    // The length 50 is cut to 5, which scales both components by 0.1.
    const Vector2 clamped = Vector2::ClampMagnitude(Vector2(30, 40), 5);
    EXPECT_FLOAT_EQ(clamped.x, 3);
    EXPECT_FLOAT_EQ(clamped.y, 4);
    EXPECT_EQ(Vector2::ClampMagnitude(Vector2(3, 4), 6), Vector2(3, 4));
}

}  // namespace
}  // namespace engine
