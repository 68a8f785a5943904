/*
 * Checks the float Color and the byte Color32: named values, arithmetic, interpolation and the
 * implicit conversions between the two.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include "engine/math/Color32.h"

namespace engine {
namespace {

TEST(Color, NamedColours) {
    struct Case {
        Color named;
        Color expected;
    };
    const Case cases[] = {
        {Color::white, {1, 1, 1, 1}},     {Color::black, {0, 0, 0, 1}},   {Color::red, {1, 0, 0, 1}},
        {Color::green, {0, 1, 0, 1}},     {Color::blue, {0, 0, 1, 1}},    {Color::yellow, {1, 1, 0, 1}},
        {Color::cyan, {0, 1, 1, 1}},      {Color::magenta, {1, 0, 1, 1}}, {Color::gray, {0.5f, 0.5f, 0.5f, 1}},
        {Color::grey, Color::gray},       {Color::clear, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.named, c.expected);
    }
    // Without an alpha a colour is opaque, and the default colour is opaque black, not clear.
    EXPECT_EQ(Color(0.2f, 0.4f, 0.6f).a, 1.0f);
    EXPECT_EQ(Color(), Color::black);
}

TEST(Color, Arithmetic) {
    const Color c(0.2f, 0.4f, 0.6f, 0.8f);
    EXPECT_EQ(c + Color(0.1f, 0.1f, 0.1f, 0.1f), Color(0.2f + 0.1f, 0.4f + 0.1f, 0.6f + 0.1f, 0.8f + 0.1f));
    // Alpha is subtracted too, which makes this clear and not black.
    EXPECT_EQ(c - c, Color::clear);
    // Arithmetic does not clamp: 0.6 doubled stays 1.2.
    EXPECT_EQ(c * 2, Color(0.4f, 0.8f, 1.2f, 1.6f));
    EXPECT_EQ(2 * c, c * 2);
    EXPECT_EQ(c * Color(0, 1, 0.5f, 1), Color(0, 0.4f, 0.3f, 0.8f));
    EXPECT_EQ(c * Color::white, c);
    // The two differ in alpha alone, 0.8 against 1, so equality must include it.
    EXPECT_NE(c, Color(0.2f, 0.4f, 0.6f));
}

TEST(Color, LerpClamps) {
    struct Case {
        float t;
        Color expected;
    };
    const Case cases[] = {
        {-2, Color::red}, {0, Color::red}, {0.5f, Color(0.5f, 0, 0.5f, 0.5f)}, {1, Color(0, 0, 1, 0)},
        {7, Color(0, 0, 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "t = " << c.t);
        EXPECT_EQ(Color::Lerp(Color::red, Color(0, 0, 1, 0), c.t), c.expected);
    }
    // Twice the way from 0 to 0.5 is 1, and alpha is 1 at both ends, so the result is white.
    EXPECT_EQ(Color::LerpUnclamped(Color::black, Color::gray, 2), Color::white);
}

TEST(Color32, ConversionRoundsAndClamps) {
    struct Case {
        float channel;
        int expected;
    };
    // Channels are clamped, scaled by 255 and rounded: 0.5 gives 127.5 and so 128, 0.998 gives
    // 254.49 and so 254.
    const Case cases[] = {
        {0, 0}, {1, 255}, {0.5f, 128}, {0.499f, 127}, {0.998f, 254}, {0.999f, 255},
        {-0.5f, 0}, {1.7f, 255}, {1.0f / 255, 1}, {0.6f / 255, 1}, {0.4f / 255, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "channel " << c.channel);
        const Color32 packed = Color(c.channel, 0, 0, c.channel);
        EXPECT_EQ(packed.r, c.expected);
        EXPECT_EQ(packed.a, c.expected);
        EXPECT_EQ(packed.g, 0);
    }
}

TEST(Color32, EveryByteSurvivesARoundTrip) {
    // The counter is an int because a byte would wrap from 255 to 0 and never end the loop.
    for (int value = 0; value < 256; ++value) {
        const auto byte = static_cast<std::uint8_t>(value);
        // Green runs down while red runs up, so swapped channels would show.
        const Color32 original(byte, static_cast<std::uint8_t>(255 - value), byte, 255);
        const Color unpacked = original;
        EXPECT_FLOAT_EQ(unpacked.r, value / 255.0f);
        EXPECT_EQ(Color32(unpacked), original) << "value " << value;
    }
}

TEST(Color32, LerpClamps) {
    const Color32 from(0, 0, 0, 255);
    const Color32 to(200, 100, 50, 255);
    EXPECT_EQ(Color32::Lerp(from, to, -1), from);
    EXPECT_EQ(Color32::Lerp(from, to, 2), to);
    // Half way gives whole numbers in each channel, so rounding plays no part.
    EXPECT_EQ(Color32::Lerp(from, to, 0.5f), Color32(100, 50, 25, 255));
}

}  // namespace
}  // namespace engine
