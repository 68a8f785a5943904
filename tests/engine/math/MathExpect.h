#pragma once

#include <cmath>
#include <initializer_list>

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// Component-wise closeness, reported with both values on failure.
inline ::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    const float error = std::fmax(std::fabs(actual.x - expected.x),
                                  std::fmax(std::fabs(actual.y - expected.y), std::fabs(actual.z - expected.z)));
    if (error <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

// Two quaternions are the same rotation when they carry right, up and forward to the same places; q and -q do.
inline ::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                               float tolerance = 1e-5f) {
    for (const Vector3& axis : {Vector3::right, Vector3::up, Vector3::forward}) {
        const Vector3 a = actual * axis;
        const Vector3 e = expected * axis;
        if (!(Vector3::Distance(a, e) <= tolerance)) {
            return ::testing::AssertionFailure() << actual << " takes " << axis << " to " << a << " but " << expected
                                                 << " takes it to " << e;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace engine
