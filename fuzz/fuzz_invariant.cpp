/*
 * Prints the broken condition with its place to stderr, then aborts the process.
 */
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_support.h"

namespace tessarine::fuzz {

void InvariantFailed(const char* what, const char* file, int line) {
  std::fprintf(stderr, "invariant failed at %s:%d: %s\n", file, line, what);
  std::abort();
}

}  // namespace tessarine::fuzz
