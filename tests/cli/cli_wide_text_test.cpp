// UTF-16 units, as the Windows console gives and takes them, to UTF-8 and back.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/wide_text.h"

namespace tessarine::cli {
namespace {

// Checks the conversion between UTF-16 and UTF-8 in both directions, including input that is not
// valid. Towards UTF-8 the units go in one at a time, with a state that holds a high surrogate
// until the next unit settles it, and a finishing call at the end. Towards UTF-16 a whole buffer
// is converted, and the call reports the bytes it used and the units it wrote, so a caller with
// little room can go on from there. In both directions what cannot be decoded becomes U+FFFD.
std::string Decode(const std::u16string& units) {
  Utf16Decoding decoding;
  std::string bytes;
  // One unit can give more than its own character: a three-byte character after a held high
  // surrogate also brings out the three bytes of U+FFFD, six in all.
  char place[Utf16UnitUtf8Maximum];
  for (const char16_t unit : units) {
    const std::size_t count = DecodeUtf16Unit(decoding, unit, place);
    EXPECT_LE(count, Utf16UnitUtf8Maximum);
    bytes.append(place, count);
  }
  // A high surrogate at the very end is still held here, and only this call turns it into U+FFFD.
  bytes.append(place, FinishUtf16(decoding, place));
  EXPECT_EQ(decoding.heldHighSurrogate, 0);
  return bytes;
}

struct UnitsCase {
  const char* what;
  std::u16string units;
  std::string utf8;
};

void PrintTo(const UnitsCase& c, std::ostream* out) { *out << c.what; }

class Utf16ToUtf8 : public ::testing::TestWithParam<UnitsCase> {};

TEST_P(Utf16ToUtf8, GivesTheUtf8OfEachCharacter) { EXPECT_EQ(Decode(GetParam().units), GetParam().utf8); }

// A pair joins into one code point: 0xD83D and 0xDE00 give 0x10000 + 0x3D * 0x400 + 0x200 =
// 0x1F600. Of two high surrogates in a row, the first becomes U+FFFD and the second still pairs
// with the low one.
INSTANTIATE_TEST_SUITE_P(Cases, Utf16ToUtf8, ::testing::Values(
    UnitsCase{"ASCII", u"Password1", "Password1"},
    UnitsCase{"two-byte letters", u"P\u00e4ssw\u00f6rd", "P\xc3\xa4ssw\xc3\xb6rd"},
    UnitsCase{"three-byte characters", u"\u65e5\u672c \u20ac", "\xe6\x97\xa5\xe6\x9c\xac \xe2\x82\xac"},
    UnitsCase{"an emoji, a surrogate pair", u"a\U0001F600b", "a\xf0\x9f\x98\x80" "b"},
    UnitsCase{"the last code point", u"\U0010FFFF", "\xf4\x8f\xbf\xbf"},
    UnitsCase{"a lone high surrogate before a letter", std::u16string{0xD83D, u'a'}, "\xef\xbf\xbd" "a"},
    UnitsCase{"two high surrogates, then a low one", std::u16string{0xD83D, 0xD83D, 0xDE00},
              "\xef\xbf\xbd\xf0\x9f\x98\x80"},
    UnitsCase{"a lone low surrogate", std::u16string{u'a', 0xDE00, u'b'}, "a\xef\xbf\xbd" "b"},
    UnitsCase{"a high surrogate at the end", std::u16string{u'a', 0xD83D}, "a\xef\xbf\xbd"},
    UnitsCase{"a high surrogate before a three-byte character", std::u16string{0xD83D, 0x65E5},
              "\xef\xbf\xbd\xe6\x97\xa5"},
    UnitsCase{"line breaks stay", u"a\r\nb\n", "a\r\nb\n"}));

struct BytesCase {
  const char* what;
  std::string utf8;
  std::u16string units;
};

void PrintTo(const BytesCase& c, std::ostream* out) { *out << c.what; }

class Utf8ToUtf16 : public ::testing::TestWithParam<BytesCase> {};

TEST_P(Utf8ToUtf16, GivesTheUnitsOfEachCharacter) {
  const std::string& text = GetParam().utf8;
  // UTF-8 never needs more than one unit a byte, as four bytes give two units, so room is not what
  // ends this conversion. The extra unit keeps the buffer from being empty for an empty text.
  std::vector<char16_t> units(text.size() * 2 + 1, 0);
  std::size_t written = 0;
  // The return value counts bytes used, and it covers the whole text even when some bytes were
  // replaced.
  EXPECT_EQ(EncodeUtf16(text.data(), text.size(), units.data(), units.size(), &written), text.size());
  EXPECT_EQ(std::u16string(units.data(), written), GetParam().units);
}

// Replacement goes byte by byte: the cut-off "\xe6\x97" gives two U+FFFD, not one for the whole
// broken sequence.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8ToUtf16, ::testing::Values(
    BytesCase{"ASCII and CR LF", "ab\r\n", u"ab\r\n"},
    BytesCase{"Latin-1, CJK and an emoji", "Gr\xc3\xbc\xc3\x9f" "e \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80",
              u"Gr\u00fc\u00dfe \u65e5\u672c \U0001F600"},
    BytesCase{"a byte that begins nothing", "a\xff" "b", u"a\uFFFDb"},
    BytesCase{"a Windows-1252 text, one U+FFFD a byte", "Gr\xfc\xdf" "e", u"Gr\uFFFD\uFFFDe"},
    BytesCase{"an encoded surrogate, three bytes that are no character", "\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD"},
    BytesCase{"a sequence cut short by the end", "a\xe6\x97", u"a\uFFFD\uFFFD"}));

TEST(Utf8ToUtf16, StopsBeforeACharacterThatDoesNotFit) {
  // Seven bytes: two letters, four for the emoji and one letter.
  const std::string text = "ab\xf0\x9f\x98\x80" "c";
  char16_t units[3] = {};
  std::size_t written = 0;
  // Room for "ab" and one unit: the emoji's pair is not split.
  EXPECT_EQ(EncodeUtf16(text.data(), text.size(), units, 3, &written), 2u);
  EXPECT_EQ(written, 2u);
  // From the emoji on, with room for two units: the whole pair.
  EXPECT_EQ(EncodeUtf16(text.data() + 2, text.size() - 2, units, 2, &written), 4u);
  EXPECT_EQ(std::u16string(units, written), u"\U0001F600");
  // A three-byte character takes one unit.
  const std::string cjk = "\xe6\x97\xa5\xe6\x9c\xac";
  EXPECT_EQ(EncodeUtf16(cjk.data(), cjk.size(), units, 1, &written), 3u);
  EXPECT_EQ(written, 1u);
}

TEST(Utf8ToUtf16, ChunksJoinToTheWholeText) {
  // A text with characters of every length, converted through a small buffer.
  std::string text;
  std::u16string expected;
  for (int round = 0; round < 50; ++round) {
    text += "a\xc3\xa4\xe6\x97\xa5\xf0\x9f\x98\x80";
    expected += u"a\u00e4\u65e5\U0001F600";
  }
  // The smallest capacity is 2 because a surrogate pair needs both units. With 1 the emoji would
  // never fit and the loop could not move on. The largest is the size of the units array.
  for (std::size_t capacity = 2; capacity <= 7; ++capacity) {
    std::u16string joined;
    std::size_t offset = 0;
    while (offset < text.size()) {
      char16_t units[7] = {};
      std::size_t written = 0;
      const std::size_t converted = EncodeUtf16(text.data() + offset, text.size() - offset, units, capacity, &written);
      // Zero bytes used would repeat the same call forever, so the test stops here.
      ASSERT_GT(converted, 0u) << "capacity " << capacity;
      joined.append(units, written);
      // The next call starts after the bytes used, not after the units written. With capacity 4
      // the first call takes three characters, 6 bytes for 3 units, and leaves the last unit free
      // because the pair needs two.
      offset += converted;
    }
    EXPECT_EQ(joined, expected) << "capacity " << capacity;
  }
}

}  // namespace
}  // namespace tessarine::cli
