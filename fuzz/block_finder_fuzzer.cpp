// The tolerant block finder on any bytes. Each listed block is held to what the
// finder promises: in the order of the paste, its body starts increasing inside the
// block and ending at a period, its letters counted right, an opening rule line of
// at least 34 dashes where it has one; a body copy of exactly capacity + 1 bytes
// (so AddressSanitizer sees a byte too many), cut at any capacity as a prefix; and
// the comparison with the strict reading agrees with a plain comparison of alphabet
// characters.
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

namespace {

using namespace tessarine;

bool inAlphabet[256];

std::string AlphabetOnly(const char* text, std::size_t length) {
  std::string kept;
  for (std::size_t i = 0; i < length; ++i) {
    if (inAlphabet[static_cast<unsigned char>(text[i])]) kept += text[i];
  }
  return kept;
}

std::string Copied(const std::string& pasted, std::uint32_t start, std::uint32_t end, std::uint32_t capacity) {
  std::vector<char> body(static_cast<std::size_t>(capacity) + 1, '\x55');
  const std::uint32_t count = CopyArmorBody(pasted.data(), start, end, body.data(), capacity);
  TESSARINE_REQUIRE(count <= capacity);
  TESSARINE_REQUIRE(body[count] == '\0');
  TESSARINE_REQUIRE(std::strlen(body.data()) == count);
  return std::string(body.data(), count);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (int i = 0; i < 64; ++i) {
    inAlphabet[static_cast<unsigned char>(Radix64Alphabet[i])] = true;
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string pasted(reinterpret_cast<const char*>(data), size);
  const auto length = static_cast<std::uint32_t>(size);
  constexpr std::uint32_t Capacity = 30047;

  ArmorBlockList list;
  ListArmorBlocks(pasted.data(), length, &list);
  TESSARINE_REQUIRE(list.count <= ArmorBlockListCapacity && list.count <= list.found);
  TESSARINE_REQUIRE(list.count == list.found || list.count == ArmorBlockListCapacity);

  std::vector<char> strict(static_cast<std::size_t>(Capacity) + 1);
  std::vector<char> terminated(pasted.begin(), pasted.end());
  terminated.push_back('\0');
  const std::uint32_t strictCount = ExtractArmorBody(terminated.data(), strict.data(), Capacity);
  const std::string strictLetters = AlphabetOnly(strict.data(), strictCount);

  std::uint32_t previousEnd = 0;
  for (std::uint32_t i = 0; i < list.count; ++i) {
    const ArmorBlockPlace& place = list.blocks[i];
    TESSARINE_REQUIRE(i == 0 || place.bodyEnd > previousEnd);
    previousEnd = place.bodyEnd;
    TESSARINE_REQUIRE(place.bodyStartCount >= 1 && place.bodyStartCount <= ArmorBodyStartsMaximum);
    const bool cutShort = place.shape == ArmorBlockShape::CutShort;
    TESSARINE_REQUIRE(place.blockStart <= place.bodyStarts[0] &&
                      (cutShort ? place.bodyEnd == place.blockEnd : place.bodyEnd < place.blockEnd) &&
                      place.blockEnd <= length);
    for (std::uint32_t k = 1; k < place.bodyStartCount; ++k) {
      TESSARINE_REQUIRE(place.bodyStarts[k] > place.bodyStarts[k - 1] && place.bodyStarts[k] < place.bodyEnd);
    }
    TESSARINE_REQUIRE(place.bodyStarts[0] <= place.bodyEnd);
    TESSARINE_REQUIRE(cutShort || pasted[place.bodyEnd] == '.');
    const std::string inPlace =
        AlphabetOnly(pasted.data() + place.bodyStarts[0], place.bodyEnd - place.bodyStarts[0]);
    TESSARINE_REQUIRE(inPlace.size() == place.bodyLetters);
    TESSARINE_REQUIRE(place.bodyLetters != 0);
    const std::string body = Copied(pasted, place.bodyStarts[0], place.bodyEnd, Capacity);
    TESSARINE_REQUIRE(body == inPlace.substr(0, Capacity));
    const std::uint32_t small = data[0] % 64;
    TESSARINE_REQUIRE(Copied(pasted, place.bodyStarts[0], place.bodyEnd, small) == body.substr(0, small));
    if (place.shape != ArmorBlockShape::WithoutOpening) {
      const std::string opening = pasted.substr(place.blockStart, place.bodyStarts[0] - place.blockStart);
      TESSARINE_REQUIRE(pasted[place.blockStart] == '-');
      TESSARINE_REQUIRE(static_cast<std::uint32_t>(std::count(opening.begin(), opening.end(), '-')) >=
                        ArmorShortRuleLineDashes);
    } else {
      TESSARINE_REQUIRE(place.blockStart == place.bodyStarts[0]);
    }
    TESSARINE_REQUIRE(IsStrictArmorBody(pasted.data(), length, place.bodyStarts[0], place.bodyEnd, Capacity) ==
                      (strictLetters == body));
  }
  return 0;
}
