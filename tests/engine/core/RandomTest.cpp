/*
 * Checks the random draws of the engine against their ranges and seeds. Random keeps its state
 * globally, so the tests call InitState before drawing, which makes each run repeatable and
 * independent of the tests before it. The range tests draw thousands of values and check both the
 * limits and the spread.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/core/Random.h"

using engine::Random;

namespace {

struct IntRange {
    int a;
    int b;
};

TEST(Random, IntRangeDrawsFromAToBeforeB) {
    const std::vector<IntRange> cases = {{0, 1}, {0, 3}, {-5, 5}, {7, 8}, {INT_MIN, INT_MAX}, {100, 200}};
    Random::InitState(11);
    for (const IntRange& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.a << ", " << c.b << ")");
        std::set<int> seen;
        for (int i = 0; i < 20000; ++i) {
            const int v = Random::Range(c.a, c.b);
            ASSERT_GE(v, c.a);
            ASSERT_LT(v, c.b);
            seen.insert(v);
        }
        // Widened before subtracting: INT_MAX - INT_MIN is 4294967295, which does not fit an int.
        const long long span = static_cast<long long>(c.b) - c.a;
        // With at most 100 values, 20000 draws give each about 200 or more, so a missing value
        // means a wrong range. The widest range cannot be covered, so it only has to give many
        // different values.
        if (span <= 100) {
            EXPECT_EQ(static_cast<long long>(seen.size()), span) << "every value in the range comes up";
        } else {
            EXPECT_GT(seen.size(), 10000u);
        }
    }
}

TEST(Random, IntRangeGivesAWhenBIsNotAboveA) {
    Random::InitState(3);
    // An empty or reversed range gives its first end: {5, 4} gives 5, and {INT_MAX, INT_MIN} gives
    // INT_MAX.
    for (const IntRange& c : std::vector<IntRange>{{5, 5}, {5, 4}, {0, -10}, {INT_MAX, INT_MIN}}) {
        for (int i = 0; i < 100; ++i) ASSERT_EQ(Random::Range(c.a, c.b), c.a);
    }
}

struct FloatRange {
    float a;
    float b;
};

TEST(Random, FloatRangeStaysWithinBothEnds) {
    const std::vector<FloatRange> cases = {{0.0f, 1.0f}, {-2.5f, 2.5f}, {10.0f, 1000.0f}, {3.0f, 3.0f}};
    Random::InitState(5);
    for (const FloatRange& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.a << ", " << c.b << "]");
        // Each starts at the opposite end, so the first draw replaces both unless it lies on an
        // end.
        float low = c.b;
        float high = c.a;
        for (int i = 0; i < 20000; ++i) {
            const float v = Random::Range(c.a, c.b);
            ASSERT_GE(v, c.a);
            ASSERT_LE(v, c.b);
            low = std::min(low, v);
            high = std::max(high, v);
        }
        // Spread over the whole range, not stuck at one end.
        EXPECT_LE(low, c.a + (c.b - c.a) * 0.01f);
        // For 10 to 1000 the margin is 9.9, so the lowest draw must be at most 19.9 and the
        // highest at least 990.1.
        EXPECT_GE(high, c.b - (c.b - c.a) * 0.01f);
    }
    for (int i = 0; i < 20000; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

// Reseeds first, so the result depends on the seed alone. Mixing five kinds of draw shows that
// they all follow it.
std::vector<float> Draws(std::uint32_t seed) {
    Random::InitState(seed);
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(static_cast<float>(Random::Range(0, 1000)));
        out.push_back(Random::Range(-1.0f, 1.0f));
        out.push_back(Random::value());
        out.push_back(Random::rotationUniform().y);
        out.push_back(Random::insideUnitSphere().x);
    }
    return out;
}

TEST(Random, SameSeedGivesTheSameSequence) {
    const std::vector<float> first = Draws(42);
    EXPECT_EQ(Draws(42), first);
    EXPECT_NE(Draws(43), first);
}

}  // namespace
