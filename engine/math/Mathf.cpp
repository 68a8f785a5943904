/*
 * Clamps, wraps and eases scalars, turns angles the short way round, rounds to integers and
 * computes two-dimensional Perlin noise. The longer helpers lean on the shorter ones: PingPong and
 * DeltaAngle on Repeat, the angle blends on DeltaAngle, the integer roundings on one saturating
 * conversion. Nothing is stored between calls: the noise table is a constant, and SmoothDamp keeps
 * its speed in a variable the caller passes in again each time. The angle helpers take degrees,
 * the trigonometric functions radians.
 */
#include "engine/math/Mathf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

namespace engine {

namespace {

// Saturating float-to-int: gameplay values far out of range pin to the ends instead of wrapping.
int ToIntSaturated(float f) {
    // NaN fails both range tests below, and casting it to int is undefined, so it is settled
    // first.
    if (std::isnan(f)) {
        return 0;
    }
    // The bound is 2^31, since the largest int has no exact float. The lower bound, -2^31, is
    // itself a valid int, hence the strict test there.
    if (f >= 2147483648.0f) {
        return std::numeric_limits<int>::max();
    }
    if (f < -2147483648.0f) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(f);
}

// Perlin's lattice hash: a fixed shuffle of 0..255, built at compile time so every run sees the same noise.
constexpr std::array<std::uint8_t, 256> MakePermutation() {
    std::array<std::uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        table[i] = static_cast<std::uint8_t>(i);
    }
    std::uint32_t state = 0x2545F491u;
    // A Fisher-Yates shuffle: each slot from the top swaps with one at or below it, so the table
    // stays a permutation. The unsigned state wraps by design, and the shift drops its low bits,
    // the least random ones of such a generator.
    for (int i = 255; i > 0; --i) {
        state = state * 1664525u + 1013904223u;
        const auto j = static_cast<int>((state >> 8) % static_cast<std::uint32_t>(i + 1));
        std::swap(table[i], table[j]);
    }
    return table;
}

constexpr std::array<std::uint8_t, 256> kPermutation = MakePermutation();

// The masks wrap the neighbour of cell 255 back to cell 0, so the noise repeats seamlessly every
// 256 units on both axes.
int LatticeHash(int ix, int iy) { return kPermutation[(kPermutation[ix & 255] + iy) & 255]; }

// Eight gradients of length sqrt(2), which puts the noise exactly in [-1, 1].
float Gradient(int hash, float dx, float dy) {
    constexpr float kSqrt2 = 1.41421356f;
    switch (hash & 7) {
        case 0: return dx + dy;
        case 1: return -dx + dy;
        case 2: return dx - dy;
        case 3: return -dx - dy;
        case 4: return kSqrt2 * dx;
        case 5: return -kSqrt2 * dx;
        case 6: return kSqrt2 * dy;
        default: return -kSqrt2 * dy;
    }
}

// Its first and second derivatives are zero at 0 and 1, so neighbouring cells join without a
// visible crease.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// The lattice cell of a coordinate, taken modulo 256 without ever overflowing an int.
int LatticeCell(float floored) {
    // fmod keeps the sign of its input, so cell -1 comes out as -1 and is moved up to 255.
    const int cell = static_cast<int>(std::fmod(floored, 256.0f));
    return cell < 0 ? cell + 256 : cell;
}

}  // namespace

float Mathf::Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }

int Mathf::Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }

float Mathf::Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Mathf::Repeat(float t, float length) {
    // Floor, not truncation, so negative values wrap upwards: -30 over 360 gives -30 + 360 = 330.
    const float wrapped = t - std::floor(t / length) * length;
    // A tiny negative t rounds up to exactly length; it belongs at 0.
    return wrapped >= length ? 0.0f : std::max(wrapped, 0.0f);
}

float Mathf::PingPong(float t, float length) {
    // One period is there and back, twice the length: with length 3, t = 4 is 1 past the peak and
    // gives 2.
    const float wrapped = Repeat(t, length * 2);
    return length - std::fabs(wrapped - length);
}

float Mathf::Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

float Mathf::LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float Mathf::InverseLerp(float a, float b, float value) {
    // An empty range would divide by zero.
    if (a == b) {
        return 0;
    }
    return Clamp01((value - a) / (b - a));
}

float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Mathf::DeltaAngle(float current, float target) {
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it wraps to 340 and becomes
    // -20. The result lies in (-180, 180], so a half turn is positive.
    const float delta = Repeat(target - current, 360.0f);
    return delta > 180.0f ? delta - 360.0f : delta;
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself ends the motion exactly, with no stepping back and forth around
    // it.
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) {
        return target;
    }
    // Aims at the nearest equivalent of the target, so the result may leave [0, 360): from 358
    // towards 10 by 5 gives 363.
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * t;
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // A critically damped spring, integrated with a Taylor approximation of its exponential decay.
    smoothTime = std::max(0.0001f, smoothTime);
    // The floor on smoothTime above keeps this division finite. With a deltaTime of 0, decay is 1
    // and the position stays put, up to rounding.
    const float omega = 2.0f / smoothTime;
    const float step = omega * deltaTime;
    const float decay = 1.0f / (1.0f + step + 0.48f * step * step + 0.235f * step * step * step);

    // Speed is limited by pulling the target closer: from 0 to 100 with maxSpeed 10 and smoothTime
    // 0.5, the spring aims at 5 for this step.
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float clampedTarget = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = clampedTarget + (change + temp) * decay;

    // Never overshoot: past the target means we have arrived.
    if ((current < target && output > target) || (current > target && output < target)) {
        output = target;
        velocity = 0;
    }
    return output;
}

bool Mathf::Approximately(float a, float b) {
    // The tolerance grows with the larger value, about 0.001 at 1000; the fixed floor takes over
    // near zero, where a relative one would shrink to nothing.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8);
}

// Zero counts as positive, so the result is never 0.
float Mathf::Sign(float f) { return f >= 0 ? 1.0f : -1.0f; }

float Mathf::Abs(float f) { return std::fabs(f); }

int Mathf::Abs(int value) { return value < 0 ? -value : value; }

float Mathf::Min(float a, float b) { return a < b ? a : b; }

int Mathf::Min(int a, int b) { return a < b ? a : b; }

float Mathf::Max(float a, float b) { return a > b ? a : b; }

int Mathf::Max(int a, int b) { return a > b ? a : b; }

float Mathf::Sqrt(float f) { return std::sqrt(f); }

float Mathf::Pow(float f, float p) { return std::pow(f, p); }

float Mathf::Exp(float power) { return std::exp(power); }

float Mathf::Log(float f) { return std::log(f); }

float Mathf::Log(float f, float base) { return std::log(f) / std::log(base); }

float Mathf::Log10(float f) { return std::log10(f); }

float Mathf::Sin(float f) { return std::sin(f); }

float Mathf::Cos(float f) { return std::cos(f); }

float Mathf::Tan(float f) { return std::tan(f); }

float Mathf::Asin(float f) { return std::asin(f); }

float Mathf::Acos(float f) { return std::acos(f); }

float Mathf::Atan(float f) { return std::atan(f); }

float Mathf::Atan2(float y, float x) { return std::atan2(y, x); }

float Mathf::Floor(float f) { return std::floor(f); }

float Mathf::Ceil(float f) { return std::ceil(f); }

float Mathf::Round(float f) {
    // Spelled out rather than left to the floating-point environment's rounding mode.
    if (std::fabs(f - std::trunc(f)) == 0.5f) {
        return 2.0f * std::round(f * 0.5f);
    }
    return std::round(f);
}

int Mathf::FloorToInt(float f) { return ToIntSaturated(std::floor(f)); }

int Mathf::CeilToInt(float f) { return ToIntSaturated(std::ceil(f)); }

int Mathf::RoundToInt(float f) { return ToIntSaturated(Round(f)); }

float Mathf::PerlinNoise(float x, float y) {
    // Infinity and NaN have no lattice cell, so they get the middle of the range.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return 0.5f;
    }
    const float floorX = std::floor(x);
    const float floorY = std::floor(y);
    const int cellX = LatticeCell(floorX);
    const int cellY = LatticeCell(floorY);
    const float dx = x - floorX;
    const float dy = y - floorY;

    // Each corner's gradient is applied to the offset from that corner, hence the -1 on the far
    // sides. At whole coordinates the near corner gives 0 and has all the weight, so the result
    // there is 0.5.
    const float n00 = Gradient(LatticeHash(cellX, cellY), dx, dy);
    const float n10 = Gradient(LatticeHash(cellX + 1, cellY), dx - 1, dy);
    const float n01 = Gradient(LatticeHash(cellX, cellY + 1), dx, dy - 1);
    const float n11 = Gradient(LatticeHash(cellX + 1, cellY + 1), dx - 1, dy - 1);

    const float u = Fade(dx);
    const float v = Fade(dy);
    const float noise = LerpUnclamped(LerpUnclamped(n00, n10, u), LerpUnclamped(n01, n11, u), v);
    return Clamp01(0.5f + 0.5f * noise);
}

}  // namespace engine
