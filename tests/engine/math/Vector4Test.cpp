/*
 * Checks the four-component vector: arithmetic, dot product, length, building from a Vector3,
 * indexing and interpolation. The cases are independent, and their inputs are small numbers that
 * can be worked by hand.
 */
#include "engine/math/Vector4.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Vector4, ArithmeticAndDot) {
    Vector4 v(1, 2, 3, 4);
    EXPECT_EQ(v + Vector4::one, Vector4(2, 3, 4, 5));
    EXPECT_EQ(v - Vector4::one, Vector4(0, 1, 2, 3));
    EXPECT_EQ(v * 2, Vector4(2, 4, 6, 8));
    EXPECT_EQ(2 * v, Vector4(2, 4, 6, 8));
    EXPECT_EQ(v / 2, Vector4(0.5f, 1, 1.5f, 2));
    EXPECT_EQ(-v, Vector4(-1, -2, -3, -4));
    // The chain runs (2, 3, 4, 5), (4, 6, 8, 10), (4, 6, 8, 0) and ends at (2, 3, 4, 0).
    v += Vector4::one;
    v *= 2;
    v -= Vector4(0, 0, 0, 10);
    v /= 2;
    EXPECT_EQ(v, Vector4(2, 3, 4, 0));
    EXPECT_FLOAT_EQ(Vector4::Dot(Vector4(1, 2, 3, 4), Vector4(-1, 0, 1, 2)), 10);
    EXPECT_FLOAT_EQ(Vector4(1, 1, 1, 1).magnitude(), 2);
    EXPECT_EQ(Vector4(0, 0, 0, 3).normalized(), Vector4(0, 0, 0, 1));
    EXPECT_EQ(Vector4::Scale(Vector4(1, 2, 3, 4), Vector4(2, 2, 0, -1)), Vector4(2, 4, 0, -4));
}

TEST(Vector4, FromVector3AndIndex) {
    const Vector4 point(Vector3(1, 2, 3), 1);
    EXPECT_EQ(point, Vector4(1, 2, 3, 1));
    EXPECT_EQ(point.xyz(), Vector3(1, 2, 3));
    EXPECT_EQ(point[3], 1.0f);
    // A default vector has to start at zero, since only z is written before the comparison.
    Vector4 v;
    v[2] = 5;
    EXPECT_EQ(v, Vector4(0, 0, 5, 0));
    EXPECT_THROW(v[4], std::out_of_range);
}

TEST(Vector4, LerpClamps) {
    const Vector4 a(0, 0, 0, 0);
    const Vector4 b(2, 4, 6, 8);
    EXPECT_EQ(Vector4::Lerp(a, b, -3), a);
    EXPECT_EQ(Vector4::Lerp(a, b, 3), b);
    EXPECT_EQ(Vector4::Lerp(a, b, 0.5f), Vector4(1, 2, 3, 4));
    // Past the end, t = 1.5 gives one and a half times b because a is zero.
    EXPECT_EQ(Vector4::LerpUnclamped(a, b, 1.5f), Vector4(3, 6, 9, 12));
}

}  // namespace
}  // namespace engine
