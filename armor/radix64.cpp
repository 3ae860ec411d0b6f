#include "armor/radix64.h"

#include <cstddef>

#include "armor/radix64_alphabet.h"

namespace tessarine {

namespace {

inline constexpr std::uint32_t kGroupBytes = 3;
inline constexpr std::uint32_t kGroupCharacters = 4;
// The value whose alphabet entry is NUL: it marks a character a short group lacks.
inline constexpr std::uint32_t kMissingValue = 64;
// The bits of a short group's last character that no counted byte takes, by the
// group's number of characters.
inline constexpr std::uint32_t kSpareBitMasks[kGroupCharacters] = {0, 63, 15, 3};

// Writes the 2, 3 or 4 characters of a group of count (1..3) bytes at out and
// returns how many it wrote. The bytes a short group lacks are never read.
std::size_t EncodeRadix64Group(const std::uint8_t* group, std::uint32_t count, char* out) {
  const std::uint32_t b0 = group[0];
  const std::uint32_t b1 = count >= 2 ? group[1] : 0;
  const std::uint32_t b2 = count >= 3 ? group[2] : 0;
  const std::uint32_t values[kGroupCharacters] = {
      b0 >> 2,
      ((b0 & 3) << 4) | (b1 >> 4),
      count >= 2 ? ((b1 & 15) << 2) | (b2 >> 6) : kMissingValue,
      count >= 3 ? (b2 & 63) : kMissingValue,
  };
  std::size_t written = 0;
  while (written < kGroupCharacters && Radix64Alphabet[values[written]] != '\0') {
    out[written] = Radix64Alphabet[values[written]];
    ++written;
  }
  return written;
}

// Writes the 3 bytes of a group from the values of its four slots.
void DecodeRadix64Group(const std::uint32_t values[kGroupCharacters], std::uint8_t* out) {
  out[0] = static_cast<std::uint8_t>((values[0] << 2) | (values[1] >> 4));
  out[1] = static_cast<std::uint8_t>((values[1] << 4) | (values[2] >> 2));
  out[2] = static_cast<std::uint8_t>((values[2] << 6) | values[3]);
}

}  // namespace

void EncodeRadix64(const std::uint8_t* bytes, std::uint32_t length, char* output, std::int32_t lineLength) {
  // The write position replaces a search for the end of the text before every group.
  std::size_t end = 0;
  std::int32_t column = 0;
  for (std::uint32_t i = 0; i < length; i += kGroupBytes) {
    const std::uint32_t remaining = length - i;
    const std::uint32_t count = remaining > kGroupBytes ? kGroupBytes : remaining;
    end += EncodeRadix64Group(bytes + i, count, output + end);
    // Every group, a short last one included, advances the column by a whole group.
    column += static_cast<std::int32_t>(kGroupCharacters);
    if (column >= lineLength) {
      output[end++] = '\r';
      output[end++] = '\n';
      column = 0;
    }
  }
  output[end] = '\0';
}

bool DecodeRadix64(const char* text, std::uint8_t* output, std::uint32_t* decodedLength) {
  // A slot that a short last group leaves empty counts as the value 0.
  constexpr std::uint32_t emptySlot = 0;
  std::uint32_t counted = 0;
  bool spareBitsClear = true;
  std::uint8_t* out = output;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p != '\0') {
    std::uint32_t values[kGroupCharacters] = {emptySlot, emptySlot, emptySlot, emptySlot};
    std::uint32_t kept = 0;
    // A group is the next four alphabet characters, however far apart they stand.
    while (*p != '\0' && kept < kGroupCharacters) {
      const std::uint32_t value = Radix64Index(static_cast<char>(*p));
      if (value != kMissingValue) {
        values[kept++] = value;
      }
      ++p;
    }
    DecodeRadix64Group(values, out);
    out += kGroupBytes;
    if (kept > 0) {
      counted += kept - 1;
    }
    // Only the text's last group can be short; its last character's low bits (all
    // six of a lone character) belong to no counted byte.
    if (kept > 0 && kept < kGroupCharacters) {
      spareBitsClear = (values[kept - 1] & kSpareBitMasks[kept]) == 0;
    }
  }
  *decodedLength = counted;
  return spareBitsClear;
}

}  // namespace tessarine
