/*
 * Draws all random values from one shared Mersenne Twister, so a given seed and order of calls
 * repeat the same sequence. Closed01 scales a raw 32-bit draw to a float, and the float, vector
 * and rotation functions are shaped from it; the integer Range uses a standard distribution
 * instead.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <random>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

std::mt19937& Generator() {
    static std::mt19937 generator(0x5eed);
    return generator;
}

// [0, 1] with both ends reachable.
float Closed01() { return static_cast<float>(static_cast<double>(Generator()()) / 4294967295.0); }

}  // namespace

void Random::InitState(std::uint32_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the span of two ints can exceed an int: from -2000000000 to
    // 2000000000 it is 4000000000.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    std::uniform_int_distribution<std::uint64_t> pick(0, span - 1);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(pick(Generator())));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Closed01();
}

float Random::value() { return Closed01(); }

Quaternion Random::rotationUniform() {
    // Shoemake's uniform sampling of unit quaternions.
    const float u1 = Closed01();
    const float u2 = Closed01() * 2.0f * Mathf::PI;
    const float u3 = Closed01() * 2.0f * Mathf::PI;
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    return Quaternion(a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)).normalized();
}

// Equal bands of z cover equal areas of a sphere, so a uniform z and angle spread the points
// evenly.
Vector3 Random::onUnitSphere() {
    const float z = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, 2.0f * Mathf::PI);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

// Volume grows with the cube of the radius, so the cube root keeps the density even: a draw of
// 0.125 gives radius 0.5, and that inner ball holds an eighth of the volume.
Vector3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(Closed01()); }

Vector2 Random::insideUnitCircle() {
    const float angle = Range(0.0f, 2.0f * Mathf::PI);
    // Area grows with the square of the radius: a draw of 0.25 gives radius 0.5, the circle
    // holding a quarter of the area.
    const float r = std::sqrt(Closed01());
    return {r * std::cos(angle), r * std::sin(angle)};
}

}  // namespace engine
