/*
 * Converts between bytes and hex, compares byte ranges with readable failures, and generates
 * repeatable test data. Bad hex input is reported through ADD_FAILURE while the conversion goes
 * on, whereas the comparisons leave reporting to the caller's assertion.
 */
#include "tests/support/test_support.h"

#include <random>
#include <sstream>

namespace tessarine::test {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::vector<std::uint8_t> HexToBytes(std::string_view hex) {
  std::vector<std::uint8_t> bytes;
  // Holds the first digit of a pair, or -1 between pairs. For "4f" it is 4 until f arrives, and 4
  // * 16 + 15 gives 79.
  int high = -1;
  for (char c : hex) {
    const int digit = HexDigit(c);
    if (digit < 0) {
      ADD_FAILURE() << "not a hex digit: '" << c << "'";
      // The bad character is skipped without disturbing a pending digit, so "4 f" still yields
      // 0x4f.
      continue;
    }
    if (high < 0) {
      high = digit;
    } else {
      bytes.push_back(static_cast<std::uint8_t>(high * 16 + digit));
      high = -1;
    }
  }
  // An unpaired last digit is reported and adds no byte.
  if (high >= 0) {
    ADD_FAILURE() << "odd number of hex digits";
  }
  return bytes;
}

std::string BytesToHex(const std::uint8_t* bytes, std::size_t length) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (std::size_t i = 0; i < length; ++i) {
    hex.push_back(digits[bytes[i] >> 4]);
    hex.push_back(digits[bytes[i] & 15]);
  }
  return hex;
}

std::string BytesToHex(const std::vector<std::uint8_t>& bytes) { return BytesToHex(bytes.data(), bytes.size()); }

::testing::AssertionResult BytesEqual(const std::uint8_t* actual, const std::uint8_t* expected, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (actual[i] != expected[i]) {
      return ::testing::AssertionFailure() << "bytes differ first at offset " << i << "\n  actual:   "
                                           << BytesToHex(actual, length) << "\n  expected: "
                                           << BytesToHex(expected, length);
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult BytesEqual(const std::vector<std::uint8_t>& actual,
                                      const std::vector<std::uint8_t>& expected) {
  // Sizes are compared first because the pointer overload reads the same length from both sides.
  if (actual.size() != expected.size()) {
    return ::testing::AssertionFailure() << "lengths differ: " << actual.size() << " against " << expected.size()
                                         << "\n  actual:   " << BytesToHex(actual)
                                         << "\n  expected: " << BytesToHex(expected);
  }
  return BytesEqual(actual.data(), expected.data(), actual.size());
}

std::vector<std::uint8_t> PseudoRandomBytes(std::size_t length, std::uint32_t seed) {
  // The standard fixes this generator's output, so a seed gives the same bytes on every platform,
  // and a shorter request is a prefix of a longer one.
  std::mt19937 generator(seed);
  std::vector<std::uint8_t> bytes(length);
  for (auto& b : bytes) {
    b = static_cast<std::uint8_t>(generator() >> 24);
  }
  return bytes;
}

}  // namespace tessarine::test
