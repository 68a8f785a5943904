// The libFuzzer entry of one target, chosen by CONTRAIL_FUZZ_TARGET when the fuzz build compiles it.
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::FuzzTarget* target = [] {
        const fuzz::FuzzTarget* found = fuzz::FindFuzzTarget(CONTRAIL_FUZZ_TARGET);
        if (!found) {
            std::fprintf(stderr, "no fuzz target '%s'\n", CONTRAIL_FUZZ_TARGET);
            std::abort();
        }
        return found;
    }();
    target->run(data, size);
    return 0;
}
