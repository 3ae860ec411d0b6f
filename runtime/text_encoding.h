// Texts between systems. The text of a block, the Password and the PassCode are
// UTF-8 on every front end; a text that opens and is not valid UTF-8 was typed in an
// 8-bit Windows code page and is read as Windows-1252, so that every byte stays a
// character. A credential is sealed as the bytes that an 8-bit Windows seals it as,
// wherever every character has one. The commands keep working on bytes: the front
// ends, the input checks and the credential readings call these at their edges.
#pragma once

#include <cstddef>

namespace tessarine {

// The length of the well-formed UTF-8 sequence that starts at text, with its code
// point in *codePoint; 0 when there is none (RFC 3629: no overlong form, no
// surrogate, nothing above U+10FFFF, no sequence cut short by the end). remaining
// is at least 1.
std::size_t DecodeUtf8Sequence(const char* text, std::size_t remaining, char32_t* codePoint);

// Writes the UTF-8 form of a code point up to U+10FFFF, 1 to 4 bytes, when it fits
// in capacity; returns its length either way.
std::size_t EncodeUtf8(char32_t codePoint, char* destination, std::size_t capacity);

// Whether the length bytes are valid UTF-8 throughout (RFC 3629). An empty text is.
bool IsValidUtf8(const char* text, std::size_t length);

enum class ByteOrderMark { None, Utf16LittleEndian, Utf16BigEndian };

// The UTF-16 byte-order mark that a text opens with, as Windows Notepad saves
// "Unicode" (FF FE) and "Unicode big endian" (FE FF).
ByteOrderMark Utf16ByteOrderMarkOf(const char* text, std::size_t length);

// Converts length bytes of UTF-16 in the given order, the byte-order mark first,
// to UTF-8 without it. Writes the bytes that fit in capacity, no NUL, sets *length8
// to the length of the whole conversion (a capacity of 0 measures it) and returns
// false, with *length8 0, when the text is not well-formed UTF-16: an odd length, a
// lone surrogate, or a NUL character.
bool Utf16ToUtf8(const char* text, std::size_t length, ByteOrderMark order, char* destination, std::size_t capacity,
                 std::size_t* length8);

// Converts length bytes of Windows-1252 to UTF-8, with the standard mapping: bytes
// below 0x80 and from 0xA0 on are the code points of the same value, 0x80 to 0x9F
// the code page's letters, and the five bytes it leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) the C1 controls U+0081, U+008D, U+008F, U+0090 and U+009D, as
// Windows converts them. Writes the bytes that fit in capacity, no NUL, and returns
// the length of the whole conversion: a capacity of 0 measures it.
std::size_t Windows1252ToUtf8(const char* text, std::size_t length, char* destination, std::size_t capacity);

enum class Windows1252Conversion {
  Converted,         // *converted bytes of Windows-1252 are in destination
  NotUtf8,           // the text is not valid UTF-8
  NotRepresentable,  // a character has no Windows-1252 byte (日, an emoji, U+0080)
  DoesNotFit,        // the conversion is longer than capacity
};

// Converts length bytes of UTF-8 to Windows-1252, the reverse of the mapping above.
// No NUL is written. The result is never longer than the text, so destination may
// be the text itself. On any result but Converted, *converted is 0 and what has
// been written to destination is not a text; the caller wipes it as it would the
// text.
Windows1252Conversion Utf8ToWindows1252(const char* text, std::size_t length, char* destination, std::size_t capacity,
                                        std::size_t* converted);

// The characters that length bytes of a box's text spell: its code points when it
// is valid UTF-8, one a byte otherwise (the 8-bit code page of an older Windows).
std::size_t CharacterCount(const char* text, std::size_t length);

// The longest typed Password or PassCode, in bytes, whose readings are taken; no
// longer one can come near the length checks in any reading.
inline constexpr std::size_t CredentialTypedMaximum = 255;

// The two readings of a typed credential. Both start from its NFC form (Unicode
// Normalization Form C, through unicode_nfc.h): the same letters typed composed or
// decomposed are the same bytes.
enum class CredentialReading {
  // What Encrypt seals: the Windows-1252 bytes when every character has one (as an
  // 8-bit Windows seals it, one byte a Latin letter), its UTF-8 bytes otherwise.
  First,
  // Its UTF-8 bytes: what the earlier builds sealed Latin credentials as.
  Other,
  // The bytes as typed, before NFC: what a sealer that takes its credentials' bytes
  // as they are sealed decomposed letters as. Decrypt's last try.
  AsTyped,
};

struct CredentialBytes {
  std::size_t length;      // bytes of the reading, which the length checks count
  std::size_t characters;  // characters they spell
  bool otherDiffers;       // the other reading is not the same bytes as the first
  bool typedDiffers;       // NFC changed what was typed: AsTyped is a reading of its own
};

// Describes the reading of a typed credential (typedLength bytes as the box holds
// them) in *bytes, and writes it to destination, no NUL, when it fits in capacity;
// returns whether it did, destination zeroed over capacity when not (a capacity of
// 0 measures). Typed bytes that are not UTF-8 come from an 8-bit code page and are
// both readings as they are; so are typed bytes whose NFC form the platform cannot
// give. A credential longer than CredentialTypedMaximum has no reading: *bytes is
// all zero. Every working copy is zeroed before it returns.
bool ReadCredential(const char* typed, std::size_t typedLength, CredentialReading reading, char* destination,
                    std::size_t capacity, CredentialBytes* bytes);

// Hands a NUL-terminated text that is to be shown to show as UTF-8: the text itself
// when it is valid UTF-8; otherwise its Windows-1252 reading, in a buffer of the
// command heap that is wiped and released once show returns. When that buffer
// cannot be had, show receives the text as it is.
void ShowAsUtf8(const char* text, void (*show)(const char* utf8, void* context), void* context);

}  // namespace tessarine
