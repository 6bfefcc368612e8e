#pragma once

// What every fuzz target shares: a check that stops the run with a message when an input breaks
// a promise of the code under test (libFuzzer then keeps the input as a crash).

#include <cstdio>
#include <cstdlib>

namespace fuzzcheck {

inline void Check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

}  // namespace fuzzcheck
