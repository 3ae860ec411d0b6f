#include "armor/radix64.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/armor/radix64_vectors.h"
#include "tests/support/test_support.h"

namespace tessarine {
namespace {

constexpr char kUnwritten = 'x';

class Radix64 : public ::testing::Test {};

// Encodes with the bytes followed by 0xFF, so a read past length changes the text,
// and checks that nothing is written behind the NUL.
std::string Encode(const std::vector<std::uint8_t>& bytes, std::int32_t lineLength) {
  std::vector<std::uint8_t> input(bytes);
  input.insert(input.end(), 3, 0xFF);
  std::vector<char> output(bytes.size() * 2 + 16, kUnwritten);
  EncodeRadix64(input.data(), static_cast<std::uint32_t>(bytes.size()), output.data(), lineLength);
  const std::size_t length = std::strlen(output.data());
  EXPECT_EQ(output[length + 1], kUnwritten) << "written past the NUL";
  return std::string(output.data(), length);
}

struct Decoded {
  std::vector<std::uint8_t> written;  // every byte written, counted or not
  std::uint32_t length;
};

// Decodes twice, into areas filled with different bytes: what both runs hold alike
// was written.
Decoded Decode(const std::string& text) {
  const std::size_t area = 3 * (text.size() / 4 + 1) + 8;
  std::vector<std::uint8_t> first(area, 0xAA);
  std::vector<std::uint8_t> second(area, 0x55);
  std::uint32_t length = 12345;
  std::uint32_t again = 54321;
  DecodeRadix64(text.c_str(), first.data(), &length);
  DecodeRadix64(text.c_str(), second.data(), &again);
  EXPECT_EQ(length, again);
  std::size_t written = 0;
  while (written < area && first[written] == second[written]) {
    ++written;
  }
  first.resize(written);
  return {first, length};
}

std::vector<std::uint8_t> DecodeCounted(const std::string& text) {
  Decoded decoded = Decode(text);
  EXPECT_LE(decoded.length, decoded.written.size());
  decoded.written.resize(std::min<std::size_t>(decoded.length, decoded.written.size()));
  return decoded.written;
}

TEST_F(Radix64, EncodesAndDecodesTheIndependentVectors) {
  for (const auto& record : test::ReadRadix64Vectors("ENCODE")) {
    const auto bytes = test::HexToBytes(record["BYTES"]);
    const std::string text = test::UnescapeLineBreaks(record["TEXT"]);
    const std::int32_t lineLength = std::stoi(record["LINELENGTH"]);
    ASSERT_EQ(bytes.size(), std::stoul(record["LENGTH"])) << "line " << record.line;
    EXPECT_EQ(Encode(bytes, lineLength), text) << bytes.size() << " bytes, line length " << lineLength;
    EXPECT_TRUE(test::BytesEqual(DecodeCounted(text), bytes)) << "line " << record.line;
  }
}

// Line lengths of an encoded text split at its line breaks, and whether it ends with one.
struct Shape {
  std::vector<std::size_t> lines;
  bool endsWithLineBreak;
};

Shape ShapeOf(const std::string& text) {
  Shape shape{{}, false};
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t lineBreak = text.find("\r\n", start);
    if (lineBreak == std::string::npos) {
      shape.lines.push_back(text.size() - start);
      return shape;
    }
    shape.lines.push_back(lineBreak - start);
    start = lineBreak + 2;
    shape.endsWithLineBreak = start == text.size();
  }
  return shape;
}

TEST_F(Radix64, BreaksLinesAfterWholeGroups) {
  struct Case {
    const char* what;
    std::size_t bytes;
    std::int32_t lineLength;
    std::vector<std::size_t> lines;
    bool endsWithLineBreak;
  };
  const Case cases[] = {
      {"five full groups and a one-byte group", 16, 72, {22}, false},
      {"sixteen full groups", 48, 72, {64}, false},
      {"a full line, then 14 characters", 64, 72, {72, 14}, false},
      {"144 groups: eight complete lines", 432, 72, std::vector<std::size_t>(8, 72), true},
      {"18th group a one-byte group", 52, 72, {70}, true},
      {"18th group a two-byte group", 53, 72, {71}, true},
      {"line length 4", 7, 4, {4, 4, 2}, true},
      {"line length 1", 5, 1, {4, 3}, true},
      {"line length 0", 3, 0, {4}, true},
      {"negative line length", 6, -5, {4, 4}, true},
      {"most negative line length", 4, INT_MIN, {4, 2}, true},
      {"line length 70 still takes 18 groups", 60, 70, {72, 8}, false},
      {"line length 76: 19 groups", 60, 76, {76, 4}, false},
      {"no bytes", 0, 72, {}, false},
  };
  for (const auto& c : cases) {
    const Shape shape = ShapeOf(Encode(test::PseudoRandomBytes(c.bytes, 7), c.lineLength));
    EXPECT_EQ(shape.lines, c.lines) << c.what;
    EXPECT_EQ(shape.endsWithLineBreak, c.endsWithLineBreak) << c.what;
  }
}

TEST_F(Radix64, RoundTripsEveryLengthAtSeveralLineLengths) {
  for (const std::int32_t lineLength : {72, 76, 4, 1, 0, -5, 5, 1000}) {
    for (std::uint32_t length = 0; length <= 120; ++length) {
      const auto bytes = test::PseudoRandomBytes(length, length * 31 + 5);
      const std::string text = Encode(bytes, lineLength);
      const Decoded decoded = Decode(text);
      EXPECT_EQ(decoded.length, length) << "line length " << lineLength;
      EXPECT_TRUE(test::BytesEqual(DecodeCounted(text), bytes)) << length << " bytes, line length " << lineLength;
    }
  }
  const auto longest = test::PseudoRandomBytes(10096, 99);
  EXPECT_TRUE(test::BytesEqual(DecodeCounted(Encode(longest, 72)), longest));
}

// The vector of the given byte count at line length 72.
const test::VectorRecord* FindVector(const std::vector<test::VectorRecord>& records, const char* length) {
  for (const auto& record : records) {
    if (record["LENGTH"] == length && record["LINELENGTH"] == "72") {
      return &record;
    }
  }
  ADD_FAILURE() << "no vector of " << length << " bytes";
  return nullptr;
}

TEST_F(Radix64, IgnoresCharactersOutsideTheAlphabetWhereverTheyStand) {
  const auto records = test::ReadRadix64Vectors("ENCODE");
  const test::VectorRecord* vector = FindVector(records, "64");
  ASSERT_NE(vector, nullptr);
  const auto bytes = test::HexToBytes((*vector)["BYTES"]);
  const std::string text = test::UnescapeLineBreaks((*vector)["TEXT"]);
  const char* const noises[] = {" ", "\r\n", "=", "==", ".", "-", "\t", "*", "\\", "\x01", "\x80", "\xff", "\xc3\xa9"};
  for (const char* noise : noises) {
    for (std::size_t at = 0; at <= text.size(); ++at) {
      const std::string noisy = text.substr(0, at) + noise + text.substr(at);
      const Decoded decoded = Decode(noisy);
      EXPECT_EQ(decoded.length, bytes.size())
          << "noise byte " << int(static_cast<unsigned char>(noise[0])) << " at " << at;
      EXPECT_TRUE(test::BytesEqual(DecodeCounted(noisy), bytes))
          << "noise byte " << int(static_cast<unsigned char>(noise[0])) << " at " << at;
    }
  }
  std::string interleaved;
  for (const char ch : text) {
    interleaved += ch;
    interleaved += " \r\n=.-\x80\xfe";
  }
  EXPECT_TRUE(test::BytesEqual(DecodeCounted(interleaved), bytes)) << "noise between every two characters";
}

TEST_F(Radix64, WritesThreeBytesForEveryGroupStartedAndCountsOnlyWhatTheGroupCarries) {
  const auto records = test::ReadRadix64Vectors("ENCODE");
  const test::VectorRecord* vector = FindVector(records, "3");
  ASSERT_NE(vector, nullptr);
  const std::string group = (*vector)["TEXT"];
  const auto full = test::HexToBytes((*vector)["BYTES"]);
  ASSERT_EQ(group.size(), 4u);
  ASSERT_EQ(full.size(), 3u);
  // k leading characters of a group carry the top 6k bits of its 3 bytes; the
  // empty slots count as zero bits.
  auto masked = [&](std::uint8_t m0, std::uint8_t m1, std::uint8_t m2) {
    return std::vector<std::uint8_t>{static_cast<std::uint8_t>(full[0] & m0), static_cast<std::uint8_t>(full[1] & m1),
                                     static_cast<std::uint8_t>(full[2] & m2)};
  };
  auto joined = [](std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<std::uint8_t> zeros(3, 0);
  struct Case {
    const char* what;
    std::string text;
    std::uint32_t length;
    std::vector<std::uint8_t> written;
  };
  const Case cases[] = {
      {"empty text writes nothing", "", 0, {}},
      {"line break alone: one group of zeros, none counted", "\r\n", 0, zeros},
      {"one character counts none", group.substr(0, 1), 0, masked(0xFC, 0x00, 0x00)},
      {"two characters count one", group.substr(0, 2), 1, masked(0xFF, 0xF0, 0x00)},
      {"three characters count two", group.substr(0, 3), 2, masked(0xFF, 0xFF, 0xC0)},
      {"four characters count three", group, 3, full},
      {"noise after a full group starts one more", group + "\r\n", 3, joined(full, zeros)},
      {"a fifth character starts a counted-nothing group", group + group.substr(0, 1), 3,
       joined(full, masked(0xFC, 0x00, 0x00))},
      {"noise splits no group", " " + group.substr(0, 2) + "\r\n=" + group.substr(2) + ".", 3, joined(full, zeros)},
  };
  for (const auto& c : cases) {
    const Decoded decoded = Decode(c.text);
    EXPECT_EQ(decoded.length, c.length) << c.what;
    EXPECT_TRUE(test::BytesEqual(decoded.written, c.written)) << c.what;
  }
}

TEST_F(Radix64, RefusesALastCharacterWhoseSpareBitsAreSet) {
  const std::string alphabet = test::VectorAlphabet();
  ASSERT_EQ(alphabet.size(), 64u);
  const std::string group = std::string(1, alphabet[37]) + alphabet[12] + alphabet[50] + alphabet[7];
  // By the characters of the last group: the low bits of its last character that no
  // counted byte takes.
  const struct {
    std::size_t characters;
    unsigned spareMask;
  } shapes[] = {{1, 63}, {2, 15}, {3, 3}, {4, 0}};
  for (const auto& shape : shapes) {
    for (unsigned value = 0; value < 64; ++value) {
      const std::string text = group + group.substr(0, shape.characters - 1) + alphabet[value] + "\r\n";
      std::vector<std::uint8_t> output(3 * (text.size() / 4 + 1));
      std::uint32_t length = 0;
      EXPECT_EQ(DecodeRadix64(text.c_str(), output.data(), &length), (value & shape.spareMask) == 0)
          << shape.characters << " characters, last " << alphabet[value];
      EXPECT_EQ(length, 3 + shape.characters - 1) << "the bytes are counted all the same";
    }
  }
  std::uint8_t output[3];
  std::uint32_t length = 0;
  EXPECT_TRUE(DecodeRadix64("", output, &length));
  EXPECT_TRUE(DecodeRadix64(" .\r\n", output, &length)) << "no alphabet character, nothing spare";
}

TEST_F(Radix64, EveryCharacterDecodesToItsOwnValue) {
  const std::string alphabet = test::VectorAlphabet();
  ASSERT_EQ(alphabet.size(), 64u);
  const char zero = alphabet[0];
  for (std::uint32_t value = 0; value < 64; ++value) {
    const char ch = alphabet[value];
    const Decoded first = Decode(std::string(1, ch) + zero + zero + zero);
    const Decoded last = Decode(std::string(3, zero) + ch);
    ASSERT_EQ(first.written.size(), 3u);
    ASSERT_EQ(last.written.size(), 3u);
    EXPECT_EQ(first.written[0], static_cast<std::uint8_t>(value << 2))
        << "character " << ch << " as the first of a group";
    EXPECT_EQ(last.written[2], static_cast<std::uint8_t>(value)) << "character " << ch << " as the last of a group";
  }
}

}  // namespace
}  // namespace tessarine
