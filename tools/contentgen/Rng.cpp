/*
 * Steps a 64-bit state by a fixed odd constant and hashes it; floats take the hash's top 24 bits,
 * which a float holds exactly, so Value stays below 1.
 */
#include "tools/contentgen/Rng.h"

namespace contentgen {

std::uint64_t Rng::Mix(std::uint64_t x) {
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

std::uint64_t Rng::Next() {
    state_ += 0x9e3779b97f4a7c15ULL;
    return Mix(state_);
}

float Rng::Value() { return static_cast<float>(Next() >> 40) / static_cast<float>(1u << 24); }

float Rng::Range(float low, float high) { return low + (high - low) * Value(); }

}  // namespace contentgen
