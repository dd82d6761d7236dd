#pragma once

#include <cstdio>
#include <cstdlib>

namespace sorinda::fuzz {

// A broken rule ends the run the way a crash does, so libFuzzer keeps the input.
inline void Check(bool condition, const char* rule)
{
    if (!condition) {
        std::fprintf(stderr, "rule broken: %s\n", rule);
        std::abort();
    }
}

}  // namespace sorinda::fuzz
