// NFC through utf8proc, on a code-point buffer of our own: its allocating calls
// would leave copies of a credential on the C heap, which nothing wipes.
#include <utf8proc.h>

#include "runtime/secure_fill.h"
#include "runtime/unicode_nfc.h"

namespace tessarine {

namespace {

// A canonical decomposition takes at most four code points for a three-byte
// character, so twice the bytes is room for any text that NormalizeToNfc takes.
constexpr utf8proc_ssize_t NfcWorkingCodePoints = 2 * NfcInputMaximum;

constexpr auto NfcOptions = static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE);

std::size_t Encode(const utf8proc_int32_t* codePoints, utf8proc_ssize_t count, char* destination,
                   std::size_t capacity) {
  std::size_t written = 0;
  for (utf8proc_ssize_t i = 0; i < count; ++i) {
    utf8proc_uint8_t bytes[4];
    const auto length = static_cast<std::size_t>(utf8proc_encode_char(codePoints[i], bytes));
    if (length > capacity - written) {
      SecureZero(bytes, sizeof bytes);
      return NfcFailed;
    }
    for (std::size_t b = 0; b < length; ++b) {
      destination[written++] = static_cast<char>(bytes[b]);
    }
    SecureZero(bytes, sizeof bytes);
  }
  return written;
}

}  // namespace

std::size_t NormalizeToNfc(const char* utf8, std::size_t length, char* destination, std::size_t capacity) {
  if (length > NfcInputMaximum) {
    return NfcFailed;
  }
  utf8proc_int32_t codePoints[NfcWorkingCodePoints];
  std::size_t result = NfcFailed;
  const utf8proc_ssize_t decomposed =
      utf8proc_decompose(reinterpret_cast<const utf8proc_uint8_t*>(utf8), static_cast<utf8proc_ssize_t>(length),
                         codePoints, NfcWorkingCodePoints, NfcOptions);
  if (decomposed >= 0 && decomposed <= NfcWorkingCodePoints) {
    const utf8proc_ssize_t composed = utf8proc_normalize_utf32(codePoints, decomposed, NfcOptions);
    if (composed >= 0) {
      result = Encode(codePoints, composed, destination, capacity);
    }
  }
  SecureZero(codePoints, sizeof codePoints);
  return result;
}

}  // namespace tessarine
