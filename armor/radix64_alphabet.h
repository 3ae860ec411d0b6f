// The armor's 64-character alphabet: the standard Base64 characters in an order of
// this program's own, and the reverse lookup. Both are constant data, ready before
// main: nothing installs them and nothing can change them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tessarine {

// Entries 0..63: the character of each 6-bit value; entry 64: NUL. The order must
// never change: every armored text ever made, and every program that reads one,
// depends on exactly this order.
inline constexpr char Radix64Alphabet[65] = "EPGsfyebwMD5d+N632aVgAhTBjxzZ09t/WqK4L1YHvoIcOQJFRpSU7liXunm8kCr";

namespace radix64_detail {

struct ReverseTable {
  std::uint8_t positions[256];
};

// Every byte value 64 but the alphabet's, which get their position.
constexpr ReverseTable MakeReverseTable() {
  ReverseTable table{};
  for (std::size_t byte = 0; byte < 256; ++byte) table.positions[byte] = 64;
  for (std::size_t position = 0; position < 64; ++position) {
    table.positions[static_cast<unsigned char>(Radix64Alphabet[position])] = static_cast<std::uint8_t>(position);
  }
  return table;
}

inline constexpr ReverseTable kReverseTable = MakeReverseTable();

// The decoder relies on 64 distinct characters, none of them NUL.
constexpr bool EachCharacterOnceAndNoNul() {
  for (std::size_t position = 0; position < 64; ++position) {
    const auto ch = static_cast<unsigned char>(Radix64Alphabet[position]);
    if (ch == 0 || kReverseTable.positions[ch] != position) return false;
  }
  return Radix64Alphabet[64] == '\0';
}
static_assert(EachCharacterOnceAndNoNul(), "the radix-64 alphabet holds 64 distinct characters and ends with NUL");

}  // namespace radix64_detail

// The position 0..63 of ch in the alphabet, or 64 for every other byte value, NUL
// included. Characters compare as unsigned byte values.
constexpr std::uint32_t Radix64Index(char ch) {
  return radix64_detail::kReverseTable.positions[static_cast<unsigned char>(ch)];
}

}  // namespace tessarine
