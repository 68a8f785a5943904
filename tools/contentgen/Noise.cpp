/*
 * Computes smooth, repeatable 2D noise from a seed. Sample blends what Gradient gives for the four
 * lattice points around a position; Fbm and Ridged add up Sample at several frequencies and divide
 * by the summed amplitudes. The seed is the only state, so calls may come in any order.
 */
#include "tools/contentgen/Noise.h"

#include <cmath>

#include "tools/contentgen/Rng.h"

namespace contentgen {
namespace {

// Slope is zero at t = 0 and t = 1, so neighbouring cells join without creases.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }
float Mixf(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

float Noise::Gradient(std::int64_t ix, std::int64_t iy, float dx, float dy) const {
    const std::uint64_t h = Rng::Mix(seed_ ^ Rng::Mix(static_cast<std::uint64_t>(ix) * 0x632be59bd9b4e019ULL +
                                                      static_cast<std::uint64_t>(iy)));
    // Eight directions: enough for terrain, and exact in any build.
    static constexpr float kDirections[8][2] = {{1, 0},       {-1, 0},       {0, 1},        {0, -1},
                                                {0.7071f, 0.7071f}, {-0.7071f, 0.7071f}, {0.7071f, -0.7071f},
                                                {-0.7071f, -0.7071f}};
    const float* g = kDirections[h & 7u];
    return g[0] * dx + g[1] * dy;
}

float Noise::Sample(float x, float y) const {
    const float fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<std::int64_t>(fx), iy = static_cast<std::int64_t>(fy);
    const float dx = x - fx, dy = y - fy;
    const float u = Fade(dx), v = Fade(dy);
    const float a = Gradient(ix, iy, dx, dy), b = Gradient(ix + 1, iy, dx - 1, dy);
    const float c = Gradient(ix, iy + 1, dx, dy - 1), d = Gradient(ix + 1, iy + 1, dx - 1, dy - 1);
    // Unit gradients reach at most about 0.7071, at a cell's centre, so this factor stretches the
    // result to about -1..1.
    return 1.4142f * Mixf(Mixf(a, b, u), Mixf(c, d, u), v);
}

float Noise::Fbm(float x, float y, int octaves, float gain) const {
    float sum = 0, amplitude = 1, norm = 0, frequency = 1;
    for (int i = 0; i < octaves; ++i) {
        // Each octave shifted, so octaves never line up at the origin.
        sum += amplitude * Sample(x * frequency + 17.3f * static_cast<float>(i), y * frequency - 9.1f * static_cast<float>(i));
        norm += amplitude;
        amplitude *= gain;
        frequency *= 2.03f;
    }
    // Needs at least one octave, or norm stays 0. Three octaves at gain 0.5 divide by 1.75.
    return sum / norm;
}

float Noise::Ridged(float x, float y, int octaves) const {
    float sum = 0, amplitude = 1, norm = 0, frequency = 1, weight = 1;
    for (int i = 0; i < octaves; ++i) {
        // Zero crossings of the noise become crests: a sample of 0 gives 1, while 0.5 gives 0.25
        // after squaring and passes weight 0.375 to the next octave.
        float n = 1.0f - std::fabs(Sample(x * frequency + 5.7f * static_cast<float>(i), y * frequency + 3.1f * static_cast<float>(i)));
        n *= n;
        sum += amplitude * n * weight;
        norm += amplitude;
        weight = std::fmin(1.0f, n * 1.5f);  // crests carry their detail; valleys stay smooth
        amplitude *= 0.5f;
        frequency *= 2.0f;
    }
    return sum / norm;
}

}  // namespace contentgen
