#include "runtime/text_encoding.h"

#include "runtime/bounded_text.h"
#include "runtime/heap.h"
#include "runtime/secure_fill.h"
#include "runtime/unicode_nfc.h"

namespace tessarine {

namespace {

constexpr char32_t LastCodePoint = 0x10FFFF;
constexpr char32_t FirstSurrogate = 0xD800;
constexpr char32_t LastSurrogate = 0xDFFF;

// Windows-1252 from 0x80 to 0x9F (the standard mapping of the code page). The five
// bytes that it leaves undefined stay the C1 controls of the same value.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t Windows1252CodePoint(unsigned char byte) {
  return byte >= 0x80 && byte <= 0x9F ? Windows1252High[byte - 0x80] : byte;
}

// The Windows-1252 byte of a code point, or -1 when the code page has none.
int Windows1252Byte(char32_t codePoint) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
    return static_cast<int>(codePoint);
  }
  for (int index = 0; index < 32; ++index) {
    if (Windows1252High[index] == codePoint) {
      return 0x80 + index;
    }
  }
  return -1;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

bool SameBytes(const char* a, std::size_t aLength, const char* b, std::size_t bLength) {
  if (aLength != bLength) {
    return false;
  }
  for (std::size_t i = 0; i < aLength; ++i) {
    if (a[i] != b[i]) {
      return false;
    }
  }
  return true;
}

bool IsAscii(const char* text, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (static_cast<unsigned char>(text[i]) >= 0x80) {
      return false;
    }
  }
  return true;
}

// Whether the text is valid UTF-8 and each of its characters passes the test.
template <typename Test>
bool EveryUtf8Character(const char* text, std::size_t length, Test test) {
  std::size_t offset = 0;
  while (offset < length) {
    char32_t codePoint = 0;
    const std::size_t sequence = DecodeUtf8Sequence(text + offset, length - offset, &codePoint);
    if (sequence == 0 || !test(codePoint)) {
      return false;
    }
    offset += sequence;
  }
  return true;
}

// Whether valid UTF-8 holds only characters that have a Windows-1252 byte.
bool EveryCharacterHasAWindows1252Byte(const char* text, std::size_t length) {
  return EveryUtf8Character(text, length, [](char32_t codePoint) { return Windows1252Byte(codePoint) >= 0; });
}

// NFC may lengthen a text, at most three times (Unicode's bound for the composed forms).
constexpr std::size_t CredentialNormalCapacity = 3 * CredentialTypedMaximum;

bool CopyReading(const char* reading, std::size_t length, char* destination, std::size_t capacity) {
  if (length > capacity) {
    return false;
  }
  for (std::size_t i = 0; i < length; ++i) {
    destination[i] = reading[i];
  }
  return true;
}

}  // namespace

std::size_t DecodeUtf8Sequence(const char* text, std::size_t remaining, char32_t* codePoint) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  const unsigned char lead = bytes[0];
  std::size_t length = 0;
  char32_t minimum = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    *codePoint = lead;
    return 1;
  }
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    minimum = 0x80;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    minimum = 0x800;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    minimum = 0x10000;
    value = lead & 0x07;
  } else {
    return 0;
  }
  if (remaining < length) {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (!IsContinuation(bytes[i])) {
      return 0;
    }
    value = (value << 6) | (bytes[i] & 0x3F);
  }
  if (value < minimum || value > LastCodePoint || (value >= FirstSurrogate && value <= LastSurrogate)) {
    return 0;
  }
  *codePoint = value;
  return length;
}

std::size_t EncodeUtf8(char32_t codePoint, char* destination, std::size_t capacity) {
  unsigned char bytes[4];
  std::size_t length = 0;
  if (codePoint < 0x80) {
    bytes[length++] = static_cast<unsigned char>(codePoint);
  } else if (codePoint < 0x800) {
    bytes[length++] = static_cast<unsigned char>(0xC0 | (codePoint >> 6));
    bytes[length++] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    bytes[length++] = static_cast<unsigned char>(0xE0 | (codePoint >> 12));
    bytes[length++] = static_cast<unsigned char>(0x80 | ((codePoint >> 6) & 0x3F));
    bytes[length++] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
  } else {
    bytes[length++] = static_cast<unsigned char>(0xF0 | (codePoint >> 18));
    bytes[length++] = static_cast<unsigned char>(0x80 | ((codePoint >> 12) & 0x3F));
    bytes[length++] = static_cast<unsigned char>(0x80 | ((codePoint >> 6) & 0x3F));
    bytes[length++] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
  }
  if (length <= capacity) {
    for (std::size_t i = 0; i < length; ++i) {
      destination[i] = static_cast<char>(bytes[i]);
    }
  }
  return length;
}

bool IsValidUtf8(const char* text, std::size_t length) {
  return EveryUtf8Character(text, length, [](char32_t) { return true; });
}

ByteOrderMark Utf16ByteOrderMarkOf(const char* text, std::size_t length) {
  if (length < 2) {
    return ByteOrderMark::None;
  }
  const auto first = static_cast<unsigned char>(text[0]);
  const auto second = static_cast<unsigned char>(text[1]);
  if (first == 0xFF && second == 0xFE) {
    return ByteOrderMark::Utf16LittleEndian;
  }
  if (first == 0xFE && second == 0xFF) {
    return ByteOrderMark::Utf16BigEndian;
  }
  return ByteOrderMark::None;
}

bool Utf16ToUtf8(const char* text, std::size_t length, ByteOrderMark order, char* destination, std::size_t capacity,
                 std::size_t* length8) {
  *length8 = 0;
  if (order == ByteOrderMark::None || length % 2 != 0 || Utf16ByteOrderMarkOf(text, length) != order) {
    return false;
  }
  const bool little = order == ByteOrderMark::Utf16LittleEndian;
  const auto unitAt = [&](std::size_t at) -> char32_t {
    const auto low = static_cast<unsigned char>(text[at + (little ? 0 : 1)]);
    const auto high = static_cast<unsigned char>(text[at + (little ? 1 : 0)]);
    return static_cast<char32_t>(high << 8 | low);
  };
  std::size_t written = 0;
  for (std::size_t at = 2; at < length; at += 2) {
    char32_t codePoint = unitAt(at);
    if (codePoint >= 0xDC00 && codePoint <= 0xDFFF) {
      return false;
    }
    if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
      const char32_t low = at + 2 < length ? unitAt(at + 2) : 0;
      if (low < 0xDC00 || low > 0xDFFF) {
        return false;
      }
      codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (low - 0xDC00);
      at += 2;
    }
    if (codePoint == 0) {
      return false;
    }
    const std::size_t room = written < capacity ? capacity - written : 0;
    written += EncodeUtf8(codePoint, destination + (room != 0 ? written : 0), room);
  }
  *length8 = written;
  return true;
}

std::size_t Windows1252ToUtf8(const char* text, std::size_t length, char* destination, std::size_t capacity) {
  std::size_t written = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const char32_t codePoint = Windows1252CodePoint(static_cast<unsigned char>(text[i]));
    const std::size_t room = written < capacity ? capacity - written : 0;
    written += EncodeUtf8(codePoint, destination + (room != 0 ? written : 0), room);
  }
  return written;
}

Windows1252Conversion Utf8ToWindows1252(const char* text, std::size_t length, char* destination, std::size_t capacity,
                                        std::size_t* converted) {
  *converted = 0;
  std::size_t read = 0;
  std::size_t written = 0;
  while (read < length) {
    char32_t codePoint = 0;
    const std::size_t sequence = DecodeUtf8Sequence(text + read, length - read, &codePoint);
    if (sequence == 0) {
      return Windows1252Conversion::NotUtf8;
    }
    const int byte = Windows1252Byte(codePoint);
    if (byte < 0) {
      return Windows1252Conversion::NotRepresentable;
    }
    if (written == capacity) {
      return Windows1252Conversion::DoesNotFit;
    }
    // Read before written: written never passes read, so the text may be its own
    // destination.
    read += sequence;
    destination[written++] = static_cast<char>(byte);
  }
  *converted = written;
  return Windows1252Conversion::Converted;
}

std::size_t CharacterCount(const char* text, std::size_t length) {
  if (!IsValidUtf8(text, length)) {
    return length;
  }
  std::size_t characters = 0;
  for (std::size_t i = 0; i < length; ++i) {
    characters += IsContinuation(static_cast<unsigned char>(text[i])) ? 0 : 1;
  }
  return characters;
}

bool ReadCredential(const char* typed, std::size_t typedLength, CredentialReading reading, char* destination,
                    std::size_t capacity, CredentialBytes* bytes) {
  *bytes = {};
  if (typedLength > CredentialTypedMaximum) {
    return false;
  }
  char normal[CredentialNormalCapacity];
  std::size_t normalLength = NfcFailed;
  // ASCII is its own NFC form and its own Windows-1252 bytes: no platform call.
  const bool asTyped = !IsValidUtf8(typed, typedLength) || IsAscii(typed, typedLength) ||
                       (normalLength = NormalizeToNfc(typed, typedLength, normal, sizeof normal)) == NfcFailed;
  bool read = false;
  if (reading == CredentialReading::AsTyped || asTyped) {
    read = CopyReading(typed, typedLength, destination, capacity);
    *bytes = {typedLength, CharacterCount(typed, typedLength), false, false};
    if (!asTyped) {
      // The first and other readings start from the NFC form; the typed bytes are
      // another reading only where the normalisation changed them.
      *bytes = {typedLength, CharacterCount(typed, typedLength),
                EveryCharacterHasAWindows1252Byte(normal, normalLength), !SameBytes(normal, normalLength, typed, typedLength)};
    }
  } else {
    // Beyond ASCII here, so the two readings differ exactly when the first is Windows-1252.
    const bool windows1252 = EveryCharacterHasAWindows1252Byte(normal, normalLength);
    const std::size_t characters = CharacterCount(normal, normalLength);
    if (reading == CredentialReading::First && windows1252) {
      *bytes = {characters, characters, true, !SameBytes(normal, normalLength, typed, typedLength)};
      std::size_t converted = 0;
      read = Utf8ToWindows1252(normal, normalLength, destination, capacity, &converted) ==
             Windows1252Conversion::Converted;
    } else {
      *bytes = {normalLength, characters, windows1252, !SameBytes(normal, normalLength, typed, typedLength)};
      read = CopyReading(normal, normalLength, destination, capacity);
    }
  }
  SecureZero(normal, sizeof normal);
  if (!read) {
    SecureZero(destination, capacity);
  }
  return read;
}

void ShowAsUtf8(const char* text, void (*show)(const char* utf8, void* context), void* context) {
  const std::size_t length = TextLength(text);
  if (IsValidUtf8(text, length)) {
    show(text, context);
    return;
  }
  const std::size_t size = Windows1252ToUtf8(text, length, nullptr, 0) + 1;
  auto* utf8 = static_cast<char*>(HeapAllocateZeroed(size));
  if (utf8 == nullptr) {
    show(text, context);
    return;
  }
  Windows1252ToUtf8(text, length, utf8, size - 1);
  show(utf8, context);
  WipeAndFree(utf8, size);
}

}  // namespace tessarine
