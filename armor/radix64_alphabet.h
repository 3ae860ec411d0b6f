// The armor's 64-character alphabet: the standard Base64 characters in an order of
// this program's own, installed once at start-up, and the reverse lookup.
#pragma once

#include <cstdint>

namespace tessarine {

// Entries 0..63: the character of each 6-bit value; entry 64: NUL.
extern char Radix64Alphabet[65];

// Writes all 65 entries; whatever the table held before is replaced.
void InstallRadix64Alphabet();

// The position 0..63 of ch in the alphabet, or 64 for every other byte value, NUL
// included. Characters compare as unsigned byte values.
std::uint32_t Radix64Index(char ch);

}  // namespace tessarine
