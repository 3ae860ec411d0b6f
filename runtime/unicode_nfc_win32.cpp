// NFC through NormalizeString (normaliz), between UTF-16 buffers of our own that are
// zeroed before it returns.
#include <windows.h>

#include "runtime/secure_fill.h"
#include "runtime/unicode_nfc.h"

namespace tessarine {

namespace {

// One UTF-16 unit at most for each UTF-8 byte; NFC may lengthen a text, never by
// more than three times (Unicode's bound for the composed forms).
constexpr int NfcWideInput = static_cast<int>(NfcInputMaximum);
constexpr int NfcWideOutput = 3 * NfcWideInput;

}  // namespace

std::size_t NormalizeToNfc(const char* utf8, std::size_t length, char* destination, std::size_t capacity) {
  if (length > NfcInputMaximum) {
    return NfcFailed;
  }
  if (length == 0) {
    return 0;
  }
  wchar_t wide[NfcWideInput];
  wchar_t composed[NfcWideOutput];
  std::size_t result = NfcFailed;
  const int wideLength =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, static_cast<int>(length), wide, NfcWideInput);
  if (wideLength > 0) {
    const int composedLength = NormalizeString(NormalizationC, wide, wideLength, composed, NfcWideOutput);
    if (composedLength > 0) {
      const int written = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, composed, composedLength, destination,
                                              static_cast<int>(capacity), nullptr, nullptr);
      if (written > 0) {
        result = static_cast<std::size_t>(written);
      }
    }
  }
  SecureZero(wide, sizeof wide);
  SecureZero(composed, sizeof composed);
  return result;
}

}  // namespace tessarine
