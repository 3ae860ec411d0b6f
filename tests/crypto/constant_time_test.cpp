/*
 * Checks that the comparison returns exactly 0 or 1, whichever way round its arguments are and
 * wherever the bytes differ.
 */
#include "crypto/constant_time.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace tessarine {
namespace {

TEST(ConstantTimeDiffer, ZeroOnlyWhenEveryByteMatches) {
  struct DifferCase {
    const char* what;
    const char* a;
    const char* b;
    std::size_t length;
    std::uint32_t expected;
  };
  // The result must be 1 and not the raw difference: 44 against c4 differs only by 0x80, which
  // still has to come out as 1. A length of 0 compares nothing and gives 0, even for differing
  // bytes.
  const DifferCase cases[] = {
      {"equal", "00112233445566778899aabbccddeeff", "00112233445566778899aabbccddeeff", 16, 0},
      {"nothing compared", "00", "ff", 0, 0},
      {"first byte", "01112233445566778899aabbccddeeff", "00112233445566778899aabbccddeeff", 16, 1},
      {"last byte", "00112233445566778899aabbccddeeff", "00112233445566778899aabbccddeefe", 16, 1},
      {"middle byte, top bit", "0011223344556677", "00112233c4556677", 8, 1},
      {"every bit of one byte", "00", "ff", 1, 1},
      {"every byte", "0000000000000000", "ffffffffffffffff", 8, 1},
      {"a difference past the length does not count", "00112233", "001122ff", 3, 0},
  };
  for (const auto& c : cases) {
    const std::vector<std::uint8_t> a = test::HexToBytes(c.a);
    const std::vector<std::uint8_t> b = test::HexToBytes(c.b);
    EXPECT_EQ(ConstantTimeDiffer(a.data(), b.data(), c.length), c.expected) << c.what;
    EXPECT_EQ(ConstantTimeDiffer(b.data(), a.data(), c.length), c.expected) << c.what << ", swapped";
  }
}

}  // namespace
}  // namespace tessarine
