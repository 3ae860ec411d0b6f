#include "cli/wide_text.h"

#include "runtime/text_encoding.h"

namespace tessarine::cli {

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;
constexpr char32_t FirstSupplementary = 0x10000;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::size_t DecodeUtf16Unit(Utf16Decoding& decoding, char16_t unit, char* destination) {
  std::size_t count = 0;
  const char16_t held = decoding.heldHighSurrogate;
  decoding.heldHighSurrogate = 0;
  if (held != 0 && IsLowSurrogate(unit)) {
    const char32_t codePoint = FirstSupplementary + ((static_cast<char32_t>(held - 0xD800) << 10) |
                                                     static_cast<char32_t>(unit - 0xDC00));
    return EncodeUtf8(codePoint, destination, Utf16UnitUtf8Maximum);
  }
  if (held != 0) {
    count = EncodeUtf8(ReplacementCharacter, destination, Utf16UnitUtf8Maximum);
  }
  if (IsHighSurrogate(unit)) {
    decoding.heldHighSurrogate = unit;
    return count;
  }
  const char32_t codePoint = IsLowSurrogate(unit) ? ReplacementCharacter : unit;
  return count + EncodeUtf8(codePoint, destination + count, Utf16UnitUtf8Maximum - count);
}

std::size_t FinishUtf16(Utf16Decoding& decoding, char* destination) {
  if (decoding.heldHighSurrogate == 0) {
    return 0;
  }
  decoding.heldHighSurrogate = 0;
  return EncodeUtf8(ReplacementCharacter, destination, Utf16UnitUtf8Maximum);
}

std::size_t EncodeUtf16(const char* text, std::size_t length, char16_t* destination, std::size_t capacity,
                        std::size_t* written) {
  std::size_t offset = 0;
  std::size_t units = 0;
  while (offset < length) {
    char32_t codePoint = ReplacementCharacter;
    std::size_t sequence = DecodeUtf8Sequence(text + offset, length - offset, &codePoint);
    if (sequence == 0) {
      codePoint = ReplacementCharacter;
      sequence = 1;
    }
    const std::size_t needed = codePoint >= FirstSupplementary ? 2 : 1;
    if (capacity - units < needed) {
      break;
    }
    if (needed == 2) {
      const char32_t offsetValue = codePoint - FirstSupplementary;
      destination[units] = static_cast<char16_t>(0xD800 + (offsetValue >> 10));
      destination[units + 1] = static_cast<char16_t>(0xDC00 + (offsetValue & 0x3FF));
    } else {
      destination[units] = static_cast<char16_t>(codePoint);
    }
    units += needed;
    offset += sequence;
  }
  *written = units;
  return offset;
}

}  // namespace tessarine::cli
