// The tolerant block finder on any bytes. Each result is held to what the finder
// promises: the body is alphabet characters of the paste, in order, from inside the
// place it reports; an opening rule line holds at least 36 dashes and the body ends
// at a period; the block it reports, cut out alone and given CR LF line breaks as
// tessarine-cli does, is found again with the same body; and its comparison with a
// strict body agrees with a plain comparison of alphabet characters. The body goes
// into a heap block of exactly capacity + 1 bytes, so AddressSanitizer sees a byte
// too many.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "armor/armored_text.h"
#include "armor/block_finder.h"
#include "armor/radix64_alphabet.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/line_break_text.h"

namespace {

using namespace tessarine;
using test::WithCrLf;

bool inAlphabet[256];

std::string AlphabetOnly(const char* text, std::size_t length) {
  std::string kept;
  for (std::size_t i = 0; i < length; ++i) {
    if (inAlphabet[static_cast<unsigned char>(text[i])]) kept += text[i];
  }
  return kept;
}

std::string Found(const std::string& pasted, std::uint32_t capacity) {
  std::vector<char> body(static_cast<std::size_t>(capacity) + 1, '\x55');
  const std::uint32_t count =
      FindArmorBody(pasted.data(), static_cast<std::uint32_t>(pasted.size()), body.data(), capacity);
  TESSARINE_REQUIRE(count <= capacity);
  TESSARINE_REQUIRE(body[count] == '\0');
  TESSARINE_REQUIRE(std::strlen(body.data()) == count);
  return std::string(body.data(), count);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InstallRadix64Alphabet();
  for (int i = 0; i < 64; ++i) {
    inAlphabet[static_cast<unsigned char>(Radix64Alphabet[i])] = true;
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string pasted(reinterpret_cast<const char*>(data), size);
  const auto length = static_cast<std::uint32_t>(size);
  constexpr std::uint32_t Capacity = 30047;

  ArmorBlockPlace place{};
  const bool located = LocateArmorBlock(pasted.data(), length, &place);
  const std::string body = Found(pasted, Capacity);
  if (!located) {
    TESSARINE_REQUIRE(body.empty());
    TESSARINE_REQUIRE(!FoundArmorBodyDiffers(pasted.data(), length, "other", Capacity));
    return 0;
  }

  TESSARINE_REQUIRE(place.blockStart <= place.bodyStart && place.bodyStart <= place.bodyEnd &&
                    place.bodyEnd < place.blockEnd && place.blockEnd <= length);
  TESSARINE_REQUIRE(pasted[place.bodyEnd] == '.');
  const std::string inPlace = AlphabetOnly(pasted.data() + place.bodyStart, place.bodyEnd - place.bodyStart);
  TESSARINE_REQUIRE(body == inPlace.substr(0, Capacity));
  if (place.openingRuleLine) {
    const std::string opening = pasted.substr(place.blockStart, place.bodyStart - place.blockStart);
    TESSARINE_REQUIRE(pasted[place.blockStart] == '-');
    TESSARINE_REQUIRE(static_cast<std::uint32_t>(std::count(opening.begin(), opening.end(), '-')) >=
                      ArmorRuleLineDashes);
  } else {
    TESSARINE_REQUIRE(place.blockStart == place.bodyStart);
  }
  // A small capacity from the first byte cuts the same body.
  const std::uint32_t small = data[0] % 64;
  TESSARINE_REQUIRE(Found(pasted, small) == body.substr(0, small));

  // The block alone, as tessarine-cli puts it into the box.
  const std::string block = WithCrLf(pasted.substr(place.blockStart, place.blockEnd - place.blockStart));
  ArmorBlockPlace again{};
  TESSARINE_REQUIRE(LocateArmorBlock(block.data(), static_cast<std::uint32_t>(block.size()), &again));
  TESSARINE_REQUIRE(again.openingRuleLine == place.openingRuleLine);
  TESSARINE_REQUIRE(Found(block, Capacity) == body);

  // The comparison with the strict reading of the same bytes.
  std::vector<char> strict(static_cast<std::size_t>(Capacity) + 1);
  std::vector<char> terminated(pasted.begin(), pasted.end());
  terminated.push_back('\0');
  const std::uint32_t strictCount = ExtractArmorBody(terminated.data(), strict.data(), Capacity);
  const bool differs = AlphabetOnly(strict.data(), strictCount) != body;
  TESSARINE_REQUIRE(FoundArmorBodyDiffers(pasted.data(), length, strict.data(), Capacity) == differs);
  TESSARINE_REQUIRE(!FoundArmorBodyDiffers(pasted.data(), length, body.c_str(), Capacity));
  return 0;
}
