#pragma once

#include <cstddef>

namespace engine {

// Asks for an object that a loop over scattered objects reads a few turns later. The passes over
// thousands of bodies or behaviours then overlap their waits on memory instead of taking them one by
// one, which counts once a world no longer fits the cache.
inline void Prefetch(const void* address) { __builtin_prefetch(address); }

// How many turns ahead a loop asks for its next objects: one for what it reads through them.
inline constexpr std::size_t kPrefetchAhead = 8;

}  // namespace engine
