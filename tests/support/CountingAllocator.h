#pragma once

// Counts the program's plain operator new calls while counting is on. Any test program (or benchmark)
// that uses these flags links the replacements of operator new and delete from CountingAllocator.cpp;
// programs that don't keep the standard ones. Without the sanitizers only: they own allocation.

namespace testing_support {

extern bool countingAllocations;
extern int countedAllocations;

}  // namespace testing_support
