#include "armor/radix64_alphabet.h"

#include <cstddef>

namespace tessarine {

namespace {

inline constexpr std::size_t kRadix64AlphabetSize = 64;

// The order of the 64 characters must never change: every armored text ever made,
// and every program that reads one, depends on exactly this order.
inline constexpr char kRadix64Characters[kRadix64AlphabetSize + 1] =
    "EPGsfyebwMD5d+N632aVgAhTBjxzZ09t/WqK4L1YHvoIcOQJFRpSU7liXunm8kCr";

}  // namespace

char Radix64Alphabet[65];

void InstallRadix64Alphabet() {
  for (std::size_t i = 0; i < kRadix64AlphabetSize; ++i) {
    Radix64Alphabet[i] = kRadix64Characters[i];
  }
  // Entry 64 ends the lookup walk and turns a missing character of a short last
  // group into the end of that group's text.
  Radix64Alphabet[kRadix64AlphabetSize] = '\0';
}

std::uint32_t Radix64Index(char ch) {
  // Compared as byte values 0..255, so bytes of 0x80 and above are plain non-members.
  const unsigned char wanted = static_cast<unsigned char>(ch);
  std::uint32_t position = 0;
  while (Radix64Alphabet[position] != '\0' && static_cast<unsigned char>(Radix64Alphabet[position]) != wanted) {
    ++position;
  }
  return position;
}

}  // namespace tessarine
