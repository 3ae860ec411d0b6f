// Helpers shared by the tests: hex conversion and byte comparison that prints both
// sides in hex.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace tessarine::test {

std::vector<std::uint8_t> HexToBytes(std::string_view hex);
std::string BytesToHex(const std::uint8_t* bytes, std::size_t length);
std::string BytesToHex(const std::vector<std::uint8_t>& bytes);

// Succeeds when the length bytes are equal; otherwise prints both in hex and the
// first differing offset.
::testing::AssertionResult BytesEqual(const std::uint8_t* actual, const std::uint8_t* expected, std::size_t length);
::testing::AssertionResult BytesEqual(const std::vector<std::uint8_t>& actual,
                                      const std::vector<std::uint8_t>& expected);

// Deterministic pseudo-random bytes for property tests (not for anything secret).
std::vector<std::uint8_t> PseudoRandomBytes(std::size_t length, std::uint32_t seed);

}  // namespace tessarine::test
