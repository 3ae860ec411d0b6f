// Shows under valgrind memcheck that the BodyMac comparison takes no branch on the
// MACs: both are marked undefined, ConstantTimeDiffer compares them, and only its
// result is marked defined before the program branches on it. Memcheck reports
// "Conditional jump or move depends on uninitialised value(s)" for any branch or
// table index inside the comparison.
//
// Usage: constant_time_check equal|unequal|branching. "branching" runs an early-exit
// comparison the same way, which memcheck must flag: the check can fail.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <valgrind/memcheck.h>

#include "crypto/constant_time.h"

namespace {

constexpr std::size_t MacSize = 32;

// The comparison that a careless MAC check would make.
__attribute__((noinline)) std::uint32_t BranchingDiffer(const std::uint8_t* a, const std::uint8_t* b,
                                                         std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (a[i] != b[i]) {
      return 1;
    }
  }
  return 0;
}

std::uint32_t Compare(bool branching, std::uint8_t (&computed)[MacSize], std::uint8_t (&received)[MacSize]) {
  VALGRIND_MAKE_MEM_UNDEFINED(computed, MacSize);
  VALGRIND_MAKE_MEM_UNDEFINED(received, MacSize);
  std::uint32_t differ = branching ? BranchingDiffer(computed, received, MacSize)
                                   : tessarine::ConstantTimeDiffer(computed, received, MacSize);
  VALGRIND_MAKE_MEM_DEFINED(&differ, sizeof differ);
  VALGRIND_MAKE_MEM_DEFINED(computed, MacSize);
  VALGRIND_MAKE_MEM_DEFINED(received, MacSize);
  return differ;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s equal|unequal|branching\n", argv[0]);
    return 2;
  }
  const bool equal = std::strcmp(argv[1], "equal") == 0;
  const bool branching = std::strcmp(argv[1], "branching") == 0;
  if (!equal && !branching && std::strcmp(argv[1], "unequal") != 0) {
    std::fprintf(stderr, "usage: %s equal|unequal|branching\n", argv[0]);
    return 2;
  }
  int wrong = 0;
  // Equal MACs of several values; unequal ones differing in each byte and each bit
  // position in turn, and in every byte at once.
  for (std::size_t position = 0; position <= MacSize; ++position) {
    std::uint8_t computed[MacSize];
    std::uint8_t received[MacSize];
    for (std::size_t i = 0; i < MacSize; ++i) {
      computed[i] = static_cast<std::uint8_t>(i * 37 + position * 11 + 5);
    }
    std::memcpy(received, computed, MacSize);
    if (!equal) {
      if (position < MacSize) {
        received[position] ^= static_cast<std::uint8_t>(1u << (position % 8));
      } else {
        for (std::uint8_t& byte : received) byte = static_cast<std::uint8_t>(~byte);
      }
    }
    const std::uint32_t differ = Compare(branching, computed, received);
    if (differ != (equal ? 0u : 1u)) {
      ++wrong;
    }
  }
  std::printf("%s: %d wrong result(s)\n", argv[1], wrong);
  return wrong == 0 ? 0 : 1;
}
