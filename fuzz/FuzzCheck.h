#pragma once
// A property a fuzz target checks on every input. Unlike assert it stays on in optimised builds,
// so the replay test of the default preset fails on the same inputs as the fuzzer does.
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)
