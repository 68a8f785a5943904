#include "tests/support/CountingAllocator.h"

#include <cstdlib>
#include <new>

namespace testing_support {

bool countingAllocations = false;
int countedAllocations = 0;

}  // namespace testing_support

#if !defined(__SANITIZE_ADDRESS__)
// The replacements pair malloc with free on purpose; GCC cannot see that both sides are replaced.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (testing_support::countingAllocations) ++testing_support::countedAllocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif
