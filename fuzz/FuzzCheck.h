#pragma once

#include <cstdio>
#include <cstdlib>

// A broken invariant must stop the fuzzer like a sanitizer report does, with the reason.
#define TARTIVO_FUZZ_CHECK(condition)                                                              \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: invariant failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
