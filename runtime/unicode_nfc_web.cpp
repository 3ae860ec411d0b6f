// NFC in the page: String.prototype.normalize, reached through an import that the
// page's script provides. The script zeroes the bytes it copies; the strings it
// makes on the way are the browser's, as are those of the boxes themselves.
#include <cstdint>

#include "runtime/unicode_nfc.h"

extern "C" __attribute__((import_module("tessarine"), import_name("normalize_nfc"))) std::int32_t
TessarineNormalizeNfc(const char* utf8, std::uint32_t length, char* destination, std::uint32_t capacity);

namespace tessarine {

std::size_t NormalizeToNfc(const char* utf8, std::size_t length, char* destination, std::size_t capacity) {
  if (length > NfcInputMaximum) {
    return NfcFailed;
  }
  // The import answers -1 when the result does not fit or the text is not UTF-8.
  const std::int32_t written = TessarineNormalizeNfc(utf8, static_cast<std::uint32_t>(length), destination,
                                                     static_cast<std::uint32_t>(capacity));
  return written < 0 ? NfcFailed : static_cast<std::size_t>(written);
}

}  // namespace tessarine
