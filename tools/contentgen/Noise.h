#pragma once

#include <cstdint>

namespace contentgen {

// Seeded gradient noise on the plane, about -1..1, with octave sums for terrain.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : seed_(seed) {}

    float Sample(float x, float y) const;
    float Fbm(float x, float y, int octaves, float gain = 0.5f) const;  // about -1..1
    float Ridged(float x, float y, int octaves) const;                  // 0..1, sharp crests at 1

private:
    float Gradient(std::int64_t ix, std::int64_t iy, float dx, float dy) const;

    std::uint64_t seed_;
};

}  // namespace contentgen
