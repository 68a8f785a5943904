/*
 * Checks Matrix4x4 by reaching each answer a second way: layout through raw indices, TRS through
 * its three factors and through the quaternion itself, the inverse by multiplying back, and the
 * projection through the geometry of the view volume. The kPoses table feeds both the TRS and the
 * inverse tests. NearMatrix compares whole matrices within a tolerance, while Near does so for
 * transformed vectors. Vectors stand to the right of the matrix, so in a product the right-hand
 * factor acts first.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>
#include <initializer_list>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "tests/engine/math/MathExpect.h"

namespace engine {
namespace {

::testing::AssertionResult NearMatrix(const Matrix4x4& actual, const Matrix4x4& expected, float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i) {
        // The condition is a negated <= so that a NaN counts as a difference; a plain > would be
        // false for NaN and let it pass.
        if (!(std::fabs(actual.m[i] - expected.m[i]) <= tolerance)) {
            return ::testing::AssertionFailure() << "element " << i << " differs:\n"
                                                 << actual << "\nexpected\n"
                                                 << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// The rows go from the identity to a mirrored pose with x scaled by -1. No scale component is
// zero, and new rows must keep to that, because the inverse test needs matrices that can be
// inverted.
const Pose kPoses[] = {
    {Vector3::zero, Quaternion::identity, Vector3::one},
    {Vector3(1, 2, 3), Quaternion::identity, Vector3::one},
    {Vector3::zero, Quaternion::AngleAxis(90, Vector3::up), Vector3::one},
    {Vector3(-4, 0.5f, 10), Quaternion::Euler(30, -60, 15), Vector3(2, 0.5f, 3)},
    {Vector3(100, -50, 7), Quaternion::Euler(-80, 170, 90), Vector3(-1, 1, 0.25f)},
};

TEST(Matrix4x4, StorageIsColumnMajor) {
    Matrix4x4 m = Matrix4x4::Translate(Vector3(1, 2, 3));
    // An element lives at column * 4 + row, so the translation in the fourth column fills indices
    // 12 to 14.
    EXPECT_EQ(m.m[12], 1.0f);
    EXPECT_EQ(m.m[13], 2.0f);
    EXPECT_EQ(m.m[14], 3.0f);
    EXPECT_EQ(m(0, 3), 1.0f);
    EXPECT_EQ(m(2, 3), 3.0f);
    EXPECT_EQ(m.data(), &m.m[0]);
    EXPECT_EQ(m.GetColumn(3), Vector4(1, 2, 3, 1));
    EXPECT_EQ(m.GetRow(0), Vector4(1, 0, 0, 1));

    m(1, 2) = 7;
    EXPECT_EQ(m.m[2 * 4 + 1], 7.0f);
    m.SetColumn(0, Vector4(5, 6, 7, 8));
    EXPECT_EQ(m.m[0], 5.0f);
    EXPECT_EQ(m.m[3], 8.0f);
    // This row crosses the column written above: element 3 was 8 and now becomes 9, the first
    // entry of the row.
    m.SetRow(3, Vector4(9, 10, 11, 12));
    EXPECT_EQ(m(3, 0), 9.0f);
    EXPECT_EQ(m.m[15], 12.0f);
    // A bad index throws at either end, 4 being one past the last column and -1 one before the
    // first row.
    EXPECT_THROW(m.GetColumn(4), std::out_of_range);
    EXPECT_THROW(m.SetRow(-1, Vector4::zero), std::out_of_range);
}

TEST(Matrix4x4, DefaultIsIdentity) {
    EXPECT_EQ(Matrix4x4(), Matrix4x4::identity);
    EXPECT_EQ(Matrix4x4::identity.MultiplyPoint(Vector3(1, 2, 3)), Vector3(1, 2, 3));
    EXPECT_EQ(Matrix4x4::identity.GetColumn(2), Vector4(0, 0, 1, 0));
}

TEST(Matrix4x4, TRSMatchesScaleThenRotateThenMove) {
    const Vector3 points[] = {Vector3::zero, Vector3::forward, Vector3(1, -2, 0.5f), Vector3(-3, 4, 8)};
    for (const Pose& pose : kPoses) {
        SCOPED_TRACE(::testing::Message() << "position " << pose.position << " rotation " << pose.rotation
                                          << " scale " << pose.scale);
        const Matrix4x4 trs = Matrix4x4::TRS(pose.position, pose.rotation, pose.scale);
        EXPECT_TRUE(NearMatrix(trs, Matrix4x4::Translate(pose.position) * Matrix4x4::Rotate(pose.rotation) *
                                        Matrix4x4::Scale(pose.scale)));
        for (const Vector3& p : points) {
            // The expected point is found without a matrix: scale, then rotate, then add the
            // position.
            const Vector3 expected = pose.position + pose.rotation * Vector3::Scale(pose.scale, p);
            // For a TRS matrix the bottom row is 0, 0, 0, 1, so the form that skips the divide by
            // w must agree with the full one below.
            EXPECT_TRUE(Near(trs.MultiplyPoint3x4(p), expected, 1e-4f)) << "point " << p;
            EXPECT_TRUE(Near(trs.MultiplyPoint(p), expected, 1e-4f)) << "point " << p;
            // A vector is a direction, so it is scaled and rotated but the position is not added.
            EXPECT_TRUE(Near(trs.MultiplyVector(p), pose.rotation * Vector3::Scale(pose.scale, p), 1e-4f))
                << "vector " << p;
        }
    }
}

TEST(Matrix4x4, RotateAgreesWithTheQuaternion) {
    const Matrix4x4 yaw = Matrix4x4::Rotate(Quaternion::AngleAxis(90, Vector3::up));
    EXPECT_TRUE(Near(yaw.MultiplyVector(Vector3::forward), Vector3::right));
    EXPECT_TRUE(Near(yaw.MultiplyPoint3x4(Vector3::right), Vector3::back));
}

TEST(Matrix4x4, ProductAppliesTheRightHandSideFirst) {
    const Matrix4x4 move = Matrix4x4::Translate(Vector3(10, 0, 0));
    const Matrix4x4 turn = Matrix4x4::Rotate(Quaternion::AngleAxis(90, Vector3::up));
    // Turn then move: forward becomes right, then shifts along x.
    EXPECT_TRUE(Near((move * turn).MultiplyPoint(Vector3::forward), Vector3(11, 0, 0)));
    // Move then turn: (10, 0, 1) turns to (1, 0, -10).
    EXPECT_TRUE(Near((turn * move).MultiplyPoint(Vector3::forward), Vector3(1, 0, -10)));
}

TEST(Matrix4x4, InverseUndoes) {
    for (const Pose& pose : kPoses) {
        SCOPED_TRACE(::testing::Message() << "position " << pose.position << " rotation " << pose.rotation
                                          << " scale " << pose.scale);
        const Matrix4x4 trs = Matrix4x4::TRS(pose.position, pose.rotation, pose.scale);
        const Matrix4x4 inverse = trs.inverse();
        EXPECT_TRUE(NearMatrix(trs * inverse, Matrix4x4::identity, 1e-4f));
        EXPECT_TRUE(NearMatrix(inverse * trs, Matrix4x4::identity, 1e-4f));
        const Vector3 p(3, -7, 2);
        // The tolerance is looser here because rounding at positions around 100 is magnified when
        // the inverse divides by a scale as small as 0.25.
        EXPECT_TRUE(Near(inverse.MultiplyPoint3x4(trs.MultiplyPoint3x4(p)), p, 1e-3f));
    }
    const Matrix4x4 perspective = Matrix4x4::Perspective(60, 1.5f, 0.3f, 1000);
    // The bottom row of a projection is not 0, 0, 0, 1, so an inverse that handled just rotation,
    // scale and translation would fail here.
    EXPECT_TRUE(NearMatrix(perspective * perspective.inverse(), Matrix4x4::identity, 1e-4f));
    // Flattening y makes the determinant zero, so no inverse exists; the agreed answer is the zero
    // matrix, not an exception or infinities. Callers can test for it.
    EXPECT_EQ(Matrix4x4::Scale(Vector3(1, 0, 1)).inverse(), Matrix4x4::zero);
}

TEST(Matrix4x4, TransposeAndDeterminant) {
    Matrix4x4 m;
    for (int i = 0; i < 16; ++i) {
        // Sixteen different values make a misplaced element visible.
        m.m[i] = static_cast<float>(i);
    }
    const Matrix4x4 t = m.transpose();
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_EQ(t(row, column), m(column, row));
        }
    }
    // The determinant is the change in volume, 2 * 3 * 4 = 24. Rotation and translation leave
    // volume alone, hence the 1 below.
    EXPECT_FLOAT_EQ(Matrix4x4::Scale(Vector3(2, 3, 4)).determinant(), 24);
    EXPECT_NEAR(Matrix4x4::TRS(Vector3(5, 6, 7), Quaternion::Euler(10, 20, 30), Vector3::one).determinant(), 1,
                1e-5f);
}

TEST(Matrix4x4, PerspectiveMapsTheViewVolumeToClipSpace) {
    const float fov = 60;
    const float aspect = 16.0f / 9;
    const float nearPlane = 0.5f;
    const float farPlane = 200;
    const Matrix4x4 projection = Matrix4x4::Perspective(fov, aspect, nearPlane, farPlane);
    // Half the height of the view at distance 1, tan(30 degrees) or about 0.577. The field of view
    // is the full vertical angle in degrees; multiplying by the aspect gives half the width.
    const float halfHeight = std::tan(fov * 0.5f * Mathf::Deg2Rad);

    // Near and far planes bound the depth range; w is the distance ahead.
    for (float distance : {nearPlane, farPlane}) {
        SCOPED_TRACE(::testing::Message() << "distance " << distance);
        const Vector4 clip = projection * Vector4(0, 0, distance, 1);
        EXPECT_NEAR(clip.w, distance, 1e-4f);
        // Depth after the divide runs from -1 at the near plane to 1 at the far plane. The exact
        // float comparison is sound because distance is a plain copy of nearPlane.
        EXPECT_NEAR(clip.z / clip.w, distance == nearPlane ? -1.0f : 1.0f, 1e-5f);
        EXPECT_EQ(clip.x, 0.0f);
        EXPECT_EQ(clip.y, 0.0f);
    }

    // The edges of the field of view land on the edges of the screen, x stretched by the aspect.
    struct Case {
        Vector3 view;
        Vector2 screen;
    };
    // In the last row the view at distance 100 is 100 * halfHeight tall on each side of the axis,
    // so y = 25 * halfHeight lands at 0.25 and x at 50 / 100 = 0.5.
    const Case cases[] = {
        {Vector3(0, 0, 10), Vector2(0, 0)},
        {Vector3(0, 10 * halfHeight, 10), Vector2(0, 1)},
        {Vector3(-10 * halfHeight * aspect, 0, 10), Vector2(-1, 0)},
        {Vector3(nearPlane * halfHeight * aspect, -nearPlane * halfHeight, nearPlane), Vector2(1, -1)},
        {Vector3(50 * halfHeight * aspect, 25 * halfHeight, 100), Vector2(0.5f, 0.25f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "view point " << c.view);
        EXPECT_NEAR((projection * Vector4(c.view, 1)).w, c.view.z, 1e-4f);
        const Vector3 ndc = projection.MultiplyPoint(c.view);
        EXPECT_NEAR(ndc.x, c.screen.x, 1e-4f);
        EXPECT_NEAR(ndc.y, c.screen.y, 1e-4f);
        // One row lies on the near plane and may round to just below -1, hence the slack. No row
        // reaches the far plane at 200, so the upper bound can be strict.
        EXPECT_GE(ndc.z, -1.0f - 1e-5f);
        EXPECT_LT(ndc.z, 1.0f);
    }

    // Depth grows monotonically from near to far.
    float previous = -1.0f - 1e-6f;
    // Each distance is half as far again as the last, from 0.5 to about 146. Depth flattens out
    // with distance, and the growing steps keep neighbouring depths far enough apart for a float.
    for (float distance = nearPlane; distance <= farPlane; distance *= 1.5f) {
        const float depth = projection.MultiplyPoint(Vector3(0, 0, distance)).z;
        // The comparison is strict, which is why previous starts a little below -1: the first
        // sample lies on the near plane itself.
        EXPECT_GT(depth, previous) << "distance " << distance;
        previous = depth;
    }
}

}  // namespace
}  // namespace engine
