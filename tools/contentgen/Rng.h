#pragma once

#include <cstdint>

namespace contentgen {

// Our own generator (splitmix64), so that a seed makes the same content with any standard library.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next();
    float Value();                     // [0, 1)
    float Range(float low, float high);  // [low, high)
    float Signed() { return Range(-1.0f, 1.0f); }

    static std::uint64_t Mix(std::uint64_t x);  // a well-spread hash of one number

private:
    std::uint64_t state_;
};

}  // namespace contentgen
