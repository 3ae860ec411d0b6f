// Any bytes as a pasted text: ExtractArmorBody then DecodeRadix64, each into a heap
// block of exactly the size its contract asks for, so that AddressSanitizer sees
// any byte written past it. The same bytes, when few enough to be a message,
// also go through BuildArmoredText and back.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "armor/armored_text.h"
#include "armor/radix64.h"
#include "armor/radix64_alphabet.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr std::uint32_t DecryptBodyCapacity = 30047;
constexpr std::uint32_t EncryptOutputCapacity = 30047;
// 631 rows, the most that Encrypt ever joins.
constexpr std::size_t LongestJoinedLength = 631 * 16;

// Alphabet membership, as a table of its own beside the one the decoder reads.
bool inAlphabet[256];

bool Skipped(char ch) { return ch == ' ' || ch == '\r' || ch == '\n' || ch == '-'; }

// The body as the armored text's rules define it, for comparison.
std::vector<char> ExpectedBody(const char* pasted, std::uint32_t capacity) {
  std::vector<char> body;
  for (std::uint32_t p = 0; pasted[p] != '\0' && body.size() < capacity; ++p) {
    if (p >= tessarine::ArmorStopPosition && (pasted[p] == '-' || pasted[p] == '.')) {
      break;
    }
    if (!Skipped(pasted[p])) {
      body.push_back(pasted[p]);
    }
  }
  return body;
}

// Returns the extracted body, NUL-terminated.
std::vector<char> CheckExtraction(const char* pasted, std::size_t pastedLength, std::uint32_t capacity) {
  std::vector<char> output(static_cast<std::size_t>(capacity) + 1, '\x55');
  const std::uint32_t count = tessarine::ExtractArmorBody(pasted, output.data(), capacity);
  TESSARINE_REQUIRE(count <= capacity);
  TESSARINE_REQUIRE(count <= pastedLength);
  TESSARINE_REQUIRE(output[count] == '\0');
  TESSARINE_REQUIRE(std::strlen(output.data()) == count);
  const std::vector<char> expected = ExpectedBody(pasted, capacity);
  TESSARINE_REQUIRE(expected.size() == count);
  TESSARINE_REQUIRE(count == 0 || std::memcmp(expected.data(), output.data(), count) == 0);
  return output;
}

// Decodes the body into a block of exactly 3 * (n / 4 + 1) bytes and checks the
// count against the number of alphabet characters, and the refusal of set spare bits.
std::vector<std::uint8_t> CheckDecoding(const char* body, std::size_t bodyLength) {
  std::vector<std::uint8_t> decoded(3 * (bodyLength / 4 + 1));
  std::uint32_t decodedLength = 0xffffffffu;
  const bool spareBitsClear = tessarine::DecodeRadix64(body, decoded.data(), &decodedLength);
  std::string kept;
  for (std::size_t i = 0; i < bodyLength; ++i) {
    if (inAlphabet[static_cast<unsigned char>(body[i])]) {
      kept += body[i];
    }
  }
  const std::size_t groups = kept.size() / 4;
  const std::size_t rest = kept.size() % 4;
  TESSARINE_REQUIRE(decodedLength == 3 * groups + (rest == 0 ? 0 : rest - 1));
  TESSARINE_REQUIRE(decodedLength <= 3 * (bodyLength / 4) + 2);
  // A short last group's last character may carry no bit beyond the counted bytes.
  const unsigned spareMasks[4] = {0, 63, 15, 3};
  TESSARINE_REQUIRE(spareBitsClear ==
                    (rest == 0 || (tessarine::Radix64Index(kept.back()) & spareMasks[rest]) == 0));
  // Whole groups are a bijection: encoding their bytes again gives their characters.
  std::vector<char> again(4 * groups + 3 + 1);
  tessarine::EncodeRadix64(decoded.data(), static_cast<std::uint32_t>(3 * groups), again.data(), 0x7fffffff);
  TESSARINE_REQUIRE(std::strlen(again.data()) == 4 * groups);
  TESSARINE_REQUIRE(kept.compare(0, 4 * groups, again.data()) == 0);
  decoded.resize(decodedLength);
  return decoded;
}

void CheckRoundTrip(const std::uint8_t* bytes, std::size_t length) {
  std::vector<char> armored(EncryptOutputCapacity + 1);
  tessarine::BuildArmoredText(bytes, static_cast<std::uint32_t>(length), armored.data(), EncryptOutputCapacity,
                              tessarine::ArmorBodyLineLength);
  const std::size_t armoredLength = std::strlen(armored.data());
  TESSARINE_REQUIRE(armoredLength < EncryptOutputCapacity);
  TESSARINE_REQUIRE(std::strncmp(armored.data(), tessarine::ArmorRuleLine, std::strlen(tessarine::ArmorRuleLine)) == 0);
  const std::size_t nameLength = std::strlen(tessarine::ArmorNameLine);
  TESSARINE_REQUIRE(armoredLength >= nameLength &&
                    std::strcmp(armored.data() + armoredLength - nameLength, tessarine::ArmorNameLine) == 0);
  const std::vector<char> body = CheckExtraction(armored.data(), armoredLength, static_cast<std::uint32_t>(armoredLength));
  const std::vector<std::uint8_t> decoded = CheckDecoding(body.data(), std::strlen(body.data()));
  TESSARINE_REQUIRE(decoded.size() == length);
  TESSARINE_REQUIRE(length == 0 || std::memcmp(decoded.data(), bytes, length) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (int i = 0; i < 64; ++i) {
    inAlphabet[static_cast<unsigned char>(tessarine::Radix64Alphabet[i])] = true;
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<char> pasted(data, data + size);
  pasted.push_back('\0');
  const std::size_t pastedLength = std::strlen(pasted.data());

  const std::vector<char> body = CheckExtraction(pasted.data(), pastedLength, DecryptBodyCapacity);
  // A small capacity from the first byte reaches the capacity stop.
  CheckExtraction(pasted.data(), pastedLength, size == 0 ? 0 : data[0] % 64);
  CheckDecoding(body.data(), std::strlen(body.data()));
  // The decoder on the raw paste, with its non-alphabet characters where they stand.
  CheckDecoding(pasted.data(), pastedLength);

  if (size <= LongestJoinedLength) {
    CheckRoundTrip(data, size);
  }
  return 0;
}
