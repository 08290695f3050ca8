#pragma once

#include <cstdio>
#include <cstdlib>

// Stops the run as a crash when a property of what a reader accepted does not hold, saying
// which one, so that libFuzzer keeps the input.
inline void check(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "fuzz check failed: %s\n", property);
        std::abort();
    }
}
