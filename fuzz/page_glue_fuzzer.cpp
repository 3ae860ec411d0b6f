// The core side of the page's text glue, on any bytes: ShowAsUtf8, through which the
// page's module hands every text it shows to the page, which then only ever decodes
// UTF-8. Valid UTF-8 (checked here by a validator of this file's own) is handed on
// as it is, the same bytes in place; anything else as its Windows-1252 reading: valid
// UTF-8 with one character for each byte, the byte itself below 0x80 and from 0xA0
// on, which converts back to exactly the bytes it came from. The conversion's buffer
// comes from the command heap and is wiped when it is released.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "runtime/text_encoding.h"

namespace {

using namespace tessarine;
using namespace tessarine::fuzz;

// Code points of strict UTF-8 (RFC 3629), or false.
bool DecodeStrictly(const std::string& text, std::vector<char32_t>& codePoints) {
  codePoints.clear();
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                       : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      codePoint = (codePoint << 6) | (next & 0x3F);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < least[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
      return false;
    }
    codePoints.push_back(codePoint);
    i += length;
  }
  return true;
}

struct Shown {
  int calls = 0;
  const char* pointer = nullptr;
  std::string text;
};

void Show(const char* utf8, void* context) {
  auto* shown = static_cast<Shown*>(context);
  ++shown->calls;
  shown->pointer = utf8;
  shown->text = utf8;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string text = bytes.substr(0, bytes.find('\0'));
  std::vector<char32_t> codePoints;
  const bool valid = DecodeStrictly(text, codePoints);
  TESSARINE_REQUIRE(IsValidUtf8(text.data(), text.size()) == valid);

  Shown shown;
  {
    WipeChecker checker;
    ShowAsUtf8(text.c_str(), Show, &shown);
    TESSARINE_REQUIRE(checker.NothingLive());
    TESSARINE_REQUIRE(checker.Allocations() == (valid ? 0u : 1u));
  }
  TESSARINE_REQUIRE(shown.calls == 1);
  if (valid) {
    TESSARINE_REQUIRE(shown.pointer == text.c_str());
    return 0;
  }
  std::vector<char32_t> shownPoints;
  TESSARINE_REQUIRE(DecodeStrictly(shown.text, shownPoints));
  TESSARINE_REQUIRE(shownPoints.size() == text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80 || byte >= 0xA0) {
      TESSARINE_REQUIRE(shownPoints[i] == byte);
    } else {
      TESSARINE_REQUIRE(shownPoints[i] >= 0x80 && shownPoints[i] != 0x2028 && shownPoints[i] != 0x2029);
    }
  }
  std::vector<char> back(shown.text.size() + 1);
  std::size_t converted = 0;
  TESSARINE_REQUIRE(Utf8ToWindows1252(shown.text.data(), shown.text.size(), back.data(), back.size(), &converted) ==
                    Windows1252Conversion::Converted);
  TESSARINE_REQUIRE(std::string(back.data(), converted) == text);
  return 0;
}
