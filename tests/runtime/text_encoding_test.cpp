/*
 * Holds the text converters to bytes written out by hand: UTF-8 reading and writing, Windows-1252
 * both ways, NFC composition, the readings of a typed credential, and UTF-16 to UTF-8. Inputs and
 * results mostly travel as hex, so a failed comparison prints bytes instead of unreadable text.
 * Buffers are often filled with a marker and lengths preset to an impossible value, which makes a
 * stray write or an output left unset show up. Where a converter needs heap memory, a recorder
 * watches the block being taken, wiped and released, or makes the allocation fail.
 */
#include "runtime/text_encoding.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "runtime/unicode_nfc.h"
#include "tests/support/heap_recorder.h"
#include "tests/support/test_support.h"
#include "tests/support/text_rules.h"

namespace tessarine {
namespace {

std::string Hex(const std::string& bytes) {
  return test::BytesToHex(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::string Bytes(std::string_view hex) {
  const std::vector<std::uint8_t> bytes = test::HexToBytes(hex);
  return std::string(bytes.begin(), bytes.end());
}

// The one UTF-8 reader, on the table of cases that the finder and the front ends
// share: a byte that starts no sequence is read alone, and reading goes on behind it.
TEST(IsValidUtf8, FollowsRfc3629) {
  for (const test::Utf8Case& c : test::Utf8Cases()) {
    SCOPED_TRACE(c.name);
    std::vector<test::Utf8Read> reads;
    for (std::size_t offset = 0; offset < c.bytes.size();) {
      // No code point has this value, so a sequence reported as read without its code point being
      // stored fails the comparison below.
      char32_t codePoint = 0xFFFFFFFF;
      const std::size_t sequence = DecodeUtf8Sequence(c.bytes.data() + offset, c.bytes.size() - offset, &codePoint);
      // A length of 0 means that no sequence starts here. Stepping over exactly one byte keeps the
      // loop moving and lets a valid sequence right behind a bad byte still be found.
      if (sequence == 0) {
        reads.push_back({false, static_cast<unsigned char>(c.bytes[offset])});
        ++offset;
      } else {
        reads.push_back({true, static_cast<std::uint32_t>(codePoint)});
        offset += sequence;
      }
    }
    EXPECT_EQ(test::ReadsText(reads), test::ReadsText(c.reads));
    EXPECT_EQ(IsValidUtf8(c.bytes.data(), c.bytes.size()), c.valid);
  }
}

TEST(DecodeUtf8Sequence, GivesTheLengthAndTheCodePoint) {
  const struct {
    const char* hex;
    std::size_t length;
    char32_t codePoint;
  } cases[] = {{"41", 1, 0x41}, {"c3a9", 2, 0xE9}, {"e282ac", 3, 0x20AC}, {"f09f9982", 4, 0x1F642}};
  for (const auto& c : cases) {
    // The extra letter makes the input longer than the sequence, so the length returned must come
    // from the sequence itself and not from the size passed in.
    const std::string bytes = Bytes(c.hex) + "z";
    char32_t codePoint = 0;
    EXPECT_EQ(DecodeUtf8Sequence(bytes.data(), bytes.size(), &codePoint), c.length) << c.hex;
    EXPECT_EQ(codePoint, c.codePoint) << c.hex;
    std::string encoded(4, '\0');
    ASSERT_EQ(EncodeUtf8(c.codePoint, encoded.data(), encoded.size()), c.length);
    EXPECT_EQ(Hex(encoded.substr(0, c.length)), c.hex);
  }
  // U+20AC needs three bytes and there is room for one. The needed length comes back, and not even
  // the first byte of the sequence is written.
  char small[1] = {'x'};
  EXPECT_EQ(EncodeUtf8(0x20AC, small, 1), 3u) << "measured, not written";
  EXPECT_EQ(small[0], 'x');
}

// Windows-1252 at 0x80 to 0x9F in UTF-8, transcribed from the code page's standard
// mapping; the five undefined bytes as the C1 controls of the same value.
const char* const HighBytesInUtf8[32] = {
    "e282ac", "c281",   "e2809a", "c692",   "e2809e", "e280a6", "e280a0", "e280a1",
    "cb86",   "e280b0", "c5a0",   "e280b9", "c592",   "c28d",   "c5bd",   "c28f",
    "c290",   "e28098", "e28099", "e2809c", "e2809d", "e280a2", "e28093", "e28094",
    "cb9c",   "e284a2", "c5a1",   "e280ba", "c593",   "c29d",   "c5be",   "c5b8",
};

// The expected side of the Windows-1252 tests, built without the converter under test. It takes
// values up to 0xFF. For 0xFC the last line gives 0xC0 | 3 = 0xC3 and 0x80 | 0x3C = 0xBC, which is
// U+00FC in UTF-8.
std::string ExpectedUtf8Of(unsigned byte) {
  if (byte < 0x80) return std::string(1, static_cast<char>(byte));
  if (byte < 0xA0) return Bytes(HighBytesInUtf8[byte - 0x80]);
  // Latin-1 letters and signs: U+00A0 to U+00FF.
  return std::string{static_cast<char>(0xC0 | (byte >> 6)), static_cast<char>(0x80 | (byte & 0x3F))};
}

// Measures with no buffer first, then converts into a string of exactly that size; both calls must
// report the same length, with no terminator counted. The check is an EXPECT because ASSERT macros
// can only be used in functions that return void.
std::string ToUtf8(const std::string& text) {
  std::string utf8(Windows1252ToUtf8(text.data(), text.size(), nullptr, 0), '\0');
  EXPECT_EQ(Windows1252ToUtf8(text.data(), text.size(), utf8.data(), utf8.size()), utf8.size());
  return utf8;
}

TEST(Windows1252ToUtf8, EveryByteBecomesItsCharacter) {
  for (unsigned byte = 1; byte < 0x100; ++byte) {
    const std::string one(1, static_cast<char>(byte));
    EXPECT_EQ(Hex(ToUtf8(one)), Hex(ExpectedUtf8Of(byte))) << "byte " << byte;
  }
}

TEST(Windows1252ToUtf8, ConvertsAWholeTextAndMeasuresWithCapacityZero) {
  // Twenty bytes become thirty: the two letters of the greeting, the accented e and the undefined
  // 0x81 take two bytes each, the euro sign and both quotation marks three each.
  const std::string ansi = Bytes("4772fcdf652c20636166e9208020937194" "0d0a81");
  const std::string expected = "Gr\u00FC\u00DFe, caf\u00E9 \u20AC \u201Cq\u201D\r\n\xC2\x81";
  EXPECT_EQ(Windows1252ToUtf8(ansi.data(), ansi.size(), nullptr, 0), expected.size());
  EXPECT_EQ(ToUtf8(ansi), expected);
  EXPECT_EQ(Windows1252ToUtf8("", 0, nullptr, 0), 0u);
}

TEST(Windows1252ToUtf8, WritesNothingPastItsCapacity) {
  // The literal is split because a hex escape runs on as long as hex digits follow: the b would
  // otherwise become part of it.
  const std::string ansi = "a\x80" "b";
  std::string utf8(8, 'x');
  // The whole result is 1 + 3 + 1 = 5 bytes. The euro sign would fill bytes 1 to 3, and byte 3 is
  // already past the capacity. The checks leave open what bytes 1 and 2 hold.
  EXPECT_EQ(Windows1252ToUtf8(ansi.data(), ansi.size(), utf8.data(), 3), 5u);
  EXPECT_EQ(utf8.substr(3), "xxxxx") << Hex(utf8);
  EXPECT_EQ(utf8[0], 'a');
}

TEST(Utf8ToWindows1252, EveryWindows1252CharacterComesBackToItsByte) {
  for (unsigned byte = 1; byte < 0x100; ++byte) {
    const std::string utf8 = ExpectedUtf8Of(byte);
    char converted[4] = {};
    // Starts at a wrong value, so the converter has to set the length itself.
    std::size_t length = 99;
    ASSERT_EQ(Utf8ToWindows1252(utf8.data(), utf8.size(), converted, sizeof converted, &length),
              Windows1252Conversion::Converted)
        << "byte " << byte;
    ASSERT_EQ(length, 1u);
    EXPECT_EQ(static_cast<unsigned char>(converted[0]), byte);
  }
}

TEST(Utf8ToWindows1252, ConvertsInPlace) {
  std::string password = "P\u00E4sswo\u0308rd \u20AC\u2026";  // ö written as o and a combining diaeresis: not 1252
  std::size_t length = 0;
  // Source and destination are the same buffer. That can work because a character takes one byte
  // in Windows-1252 and at least one in UTF-8, so writing never overtakes reading. U+0308 has no
  // byte, and the converter does not compose it with the o before it. The refused string is not
  // looked at again; the next step starts from a fresh one.
  EXPECT_EQ(Utf8ToWindows1252(password.data(), password.size(), password.data(), password.size(), &length),
            Windows1252Conversion::NotRepresentable);
  EXPECT_EQ(length, 0u);

  std::string text = "P\u00E4ssw\u00F6rd \u20AC\u2026";
  ASSERT_EQ(Utf8ToWindows1252(text.data(), text.size(), text.data(), text.size(), &length),
            Windows1252Conversion::Converted);
  // Seventeen bytes of UTF-8 shrink to eleven; the length tells where the result ends, as the
  // string keeps its old size and old bytes behind it.
  EXPECT_EQ(Hex(text.substr(0, length)), "50e4737377f67264208085");
}

TEST(Utf8ToWindows1252, RefusesWhatTheCodePageCannotHold) {
  // Each case ends with length 0, so a refusal never reports a partial result. U+0080 is refused
  // although the controls of the five undefined bytes convert: byte 0x80 already belongs to
  // U+20AC. The last refusal needs four bytes and has three.
  const struct {
    const char* what;
    std::string text;
    std::size_t capacity;
    Windows1252Conversion result;
  } cases[] = {
      {"CJK", "\u65E5\u672C", 8, Windows1252Conversion::NotRepresentable},
      {"an emoji", "ok \U0001F642", 8, Windows1252Conversion::NotRepresentable},
      {"U+0080, whose byte is the euro sign's", "\xC2\x80", 8, Windows1252Conversion::NotRepresentable},
      {"the bytes are Windows-1252 already", "caf\xE9", 8, Windows1252Conversion::NotUtf8},
      {"one byte more than the room", "abc\u00E9", 3, Windows1252Conversion::DoesNotFit},
      {"nothing to convert", "", 0, Windows1252Conversion::Converted},
  };
  for (const auto& c : cases) {
    char destination[8] = {};
    std::size_t length = 99;
    EXPECT_EQ(Utf8ToWindows1252(c.text.data(), c.text.size(), destination, c.capacity, &length), c.result) << c.what;
    EXPECT_EQ(length, 0u) << c.what;
  }
}

// The pointer tells whether the text was handed on in place or from a converted copy.
struct Shown {
  std::string text;
  const char* pointer = nullptr;
};

// Copies the text during the call, since a converted buffer is released before ShowAsUtf8 returns.
// The pointer kept beside it may then dangle and serves only for comparison. The context must
// point to a Shown.
void Record(const char* utf8, void* context) {
  auto* shown = static_cast<Shown*>(context);
  shown->text = utf8;
  shown->pointer = utf8;
}

TEST(ShowAsUtf8, HandsUtf8OnAsItIsAndConvertsAnythingElseInAWipedBuffer) {
  const char* utf8 = "Gr\u00FC\u00DFe \U0001F642";
  Shown shown;
  {
    // The inner scope ends this recorder before the second one below starts. Text that is already
    // UTF-8 must cause no recorded allocation.
    test::HeapRecorder heap;
    ShowAsUtf8(utf8, Record, &shown);
    EXPECT_TRUE(heap.Allocations().empty());
  }
  EXPECT_EQ(shown.pointer, utf8);

  const char* ansi = "Gr\xFC\xDF" "e \x80";
  test::HeapRecorder heap;
  ShowAsUtf8(ansi, Record, &shown);
  EXPECT_EQ(shown.text, "Gr\u00FC\u00DFe \u20AC");
  ASSERT_EQ(heap.Releases().size(), 1u);
  // The released block is the eleven bytes of converted text plus one for the terminating NUL.
  EXPECT_EQ(heap.Releases()[0].size, shown.text.size() + 1);
  EXPECT_TRUE(heap.EveryWipedReleaseHoldsOnlyF());
}

TEST(ShowAsUtf8, WithoutMemoryShowsTheBytesAsTheyAre) {
  const char* ansi = "caf\xE9";
  Shown shown;
  test::HeapRecorder heap;
  // With its buffer refused, the function still calls back, handing on the caller's own pointer,
  // so the text appears with a wrong character instead of not at all.
  heap.FailAllocation(1);
  ShowAsUtf8(ansi, Record, &shown);
  EXPECT_EQ(shown.pointer, ansi);
}

// The platform's normalisation, on every platform this suite runs on (Linux, and the
// Windows build under Wine). Expected bytes are written by hand.
TEST(NormalizeToNfc, ComposesWhatUnicodeComposesAndKeepsTheRest) {
  struct NfcCase {
    const char* what;
    const char* hex;
    const char* nfc;
  };
  // In the second case the circumflex is typed before the dot below. Canonical ordering puts the
  // dot first, and only then do both marks join the o into one character.
  const NfcCase cases[] = {
      {"a and U+0308 become U+00E4", "61cc88", "c3a4"},
      {"o, U+0323, U+0302 become U+1ED9, marks in either order", "6fcc82cca3", "e1bb99"},
      {"the Angstrom sign becomes U+00C5", "e284ab", "c385"},
      {"Hangul jamo become their syllable", "e18492e185a1e186ab", "ed959c"},
      {"an already composed text stays", "4bc3b66c6e6572", "4bc3b66c6e6572"},
      {"a mark with nothing to join stays", "cc8831", "cc8831"},
      {"CJK stays", "e697a5e69cac", "e697a5e69cac"},
      {"an emoji stays", "f09f9982", "f09f9982"},
  };
  for (const NfcCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = Bytes(c.hex);
    char normal[32] = {};
    const std::size_t length = NormalizeToNfc(text.data(), text.size(), normal, sizeof normal);
    // Must stop the case here: the failure value is no length and would be used as one on the next
    // line.
    ASSERT_NE(length, NfcFailed);
    EXPECT_EQ(Hex(std::string(normal, length)), c.nfc);
  }
  // Composed U+00E4 is two bytes and there is room for one. Unlike the converters above, this
  // reports failure and not the length needed.
  char small[1] = {};
  EXPECT_EQ(NormalizeToNfc("\xC3\xA4", 2, small, sizeof small), NfcFailed) << "a result that does not fit";
}

struct ReadingCase {
  const char* what;
  std::string typed;
  const char* first;  // hex of the first reading
  const char* other;  // hex of the other reading
  std::size_t characters;
  bool otherDiffers;
};

TEST(ReadCredential, TakesWindows1252WhereEveryCharacterHasAByteAndUtf8Otherwise) {
  // The first reading is Windows-1252 after composing, the other is UTF-8 after composing. One
  // character without a byte turns the first reading into UTF-8 as a whole, never a mixture, and
  // the two then agree. Characters are counted after composing: the decomposed case is typed as
  // seven code points and counts as four.
  const ReadingCase cases[] = {
      {"ASCII", "HJKM", "484a4b4d", "484a4b4d", 4, false},
      {"Latin letters, composed", "\u00E4\u00F6\u00FC\u00DF", "e4f6fcdf", "c3a4c3b6c3bcc39f", 4, true},
      {"Latin letters, decomposed", "a\u0308o\u0308u\u0308\u00DF", "e4f6fcdf", "c3a4c3b6c3bcc39f", 4, true},
      {"the euro sign and the ellipsis", "\u20AC\u2026", "8085", "e282ace280a6", 2, true},
      {"one character without a byte makes it all UTF-8", "\u00E9\u65E5", "c3a9e697a5", "c3a9e697a5", 2, false},
      {"U+0080 has no Windows-1252 byte", "a\u0080", "61c280", "61c280", 2, false},
      {"bytes that are not UTF-8 are taken as they are", "\xE4\xF6\xFC\xDF", "e4f6fcdf", "e4f6fcdf", 4, false},
      {"the empty credential", "", "", "", 0, false},
  };
  for (const ReadingCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (const CredentialReading reading : {CredentialReading::First, CredentialReading::Other}) {
      const char* expected = reading == CredentialReading::First ? c.first : c.other;
      char destination[40];
      // A non-zero filling makes a terminator written behind the reading visible.
      std::memset(destination, 'x', sizeof destination);
      CredentialBytes bytes = {};
      ASSERT_TRUE(ReadCredential(c.typed.data(), c.typed.size(), reading, destination, sizeof destination, &bytes));
      EXPECT_EQ(Hex(std::string(destination, bytes.length)), expected);
      EXPECT_EQ(bytes.characters, c.characters);
      EXPECT_EQ(bytes.otherDiffers, c.otherDiffers);
      EXPECT_EQ(destination[bytes.length], 'x') << "no NUL, nothing behind the reading";
    }
  }
}

TEST(ReadCredential, MeasuresWithoutRoomAndRefusesWhatIsTooLong) {
  const std::string typed = "K\u00F6lner-Dom-Gr\u00FC\u00DFe-abc";
  CredentialBytes bytes = {};
  // With no room the call returns false but still gives the length. The text has twenty
  // characters, three of them outside ASCII, hence 20 bytes in Windows-1252 and 23 in UTF-8.
  EXPECT_FALSE(ReadCredential(typed.data(), typed.size(), CredentialReading::First, nullptr, 0, &bytes));
  EXPECT_EQ(bytes.length, 20u);
  EXPECT_FALSE(ReadCredential(typed.data(), typed.size(), CredentialReading::Other, nullptr, 0, &bytes));
  EXPECT_EQ(bytes.length, 23u);

  // One byte short of the 23 needed. The filling proves that the zeros found afterwards were
  // written by the call.
  char destination[22];
  std::memset(destination, 'x', sizeof destination);
  EXPECT_FALSE(ReadCredential(typed.data(), typed.size(), CredentialReading::Other, destination, sizeof destination,
                              &bytes));
  EXPECT_EQ(std::string(destination, sizeof destination), std::string(sizeof destination, '\0'))
      << "a reading that does not fit leaves only zeros";

  // Past the typed maximum not even a measurement is given: length 0 sets this refusal apart from
  // a buffer that is merely too small.
  const std::string tooLong(CredentialTypedMaximum + 1, 'a');
  EXPECT_FALSE(ReadCredential(tooLong.data(), tooLong.size(), CredentialReading::First, nullptr, 0, &bytes));
  EXPECT_EQ(bytes.length, 0u);
}

}  // namespace
TEST(ReadCredential, AsTypedIsTheTypedBytesAndAReadingOfItsOwnOnlyWhereNfcChangedThem) {
  const struct {
    const char* what;
    std::string typed;
    bool typedDiffers;
  } cases[] = {
      {"decomposed", "a\u0308o\u0308u\u0308\u00DF", true},
      {"composed", "\u00E4\u00F6\u00FC\u00DF", false},
      {"ASCII", "HJKM", false},
      {"not UTF-8", "\xE4\xF6", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    char destination[40] = {};
    CredentialBytes bytes = {};
    ASSERT_TRUE(ReadCredential(c.typed.data(), c.typed.size(), CredentialReading::AsTyped, destination,
                               sizeof destination, &bytes));
    EXPECT_EQ(std::string(destination, bytes.length), c.typed);
    for (const CredentialReading reading : {CredentialReading::First, CredentialReading::Other}) {
      // A pure measurement returns false for these non-empty texts, so a non-zero length is what
      // shows that the reading was made. The flag is checked on both composed readings, since it
      // describes the typed text and not the reading asked for.
      ASSERT_TRUE(ReadCredential(c.typed.data(), c.typed.size(), reading, nullptr, 0, &bytes) ||
                  bytes.length != 0);
      EXPECT_EQ(bytes.typedDiffers, c.typedDiffers);
    }
  }
}

TEST(Utf16ToUtf8, ReadsBothByteOrdersAndRefusesWhatIsNotUtf16) {
  // Lengths are passed explicitly because the texts contain zero bytes, at which a plain literal
  // would end. The surrogate pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600. The
  // byte order mark itself does not appear in the output, and a NUL character is refused although
  // it is well-formed UTF-16.
  const struct {
    const char* what;
    std::string utf16;
    bool converts;
    std::string utf8;
  } cases[] = {
      {"little-endian", std::string("\xFF\xFE" "A\0\xFC\0\xE5\x65", 8), true, "A\u00FC\u65E5"},
      {"big-endian", std::string("\xFE\xFF\0A\0\xFC\x65\xE5", 8), true, "A\u00FC\u65E5"},
      {"a surrogate pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), true, "\U0001F600"},
      {"the mark alone", std::string("\xFF\xFE", 2), true, ""},
      {"a lone high surrogate", std::string("\xFF\xFE\x3D\xD8" "A\0", 6), false, ""},
      {"a lone low surrogate", std::string("\xFF\xFE\x00\xDE", 4), false, ""},
      {"an odd length", std::string("\xFF\xFE" "A", 3), false, ""},
      {"a NUL character", std::string("\xFF\xFE\0\0", 4), false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ByteOrderMark order = Utf16ByteOrderMarkOf(c.utf16.data(), c.utf16.size());
    EXPECT_NE(order, ByteOrderMark::None);
    std::size_t length = 99;
    char converted[16] = {};
    EXPECT_EQ(Utf16ToUtf8(c.utf16.data(), c.utf16.size(), order, converted, sizeof converted, &length), c.converts);
    // For refused input this also demands length 0, so nothing converted before the bad unit is
    // reported.
    EXPECT_EQ(std::string(converted, length), c.utf8);
  }
  EXPECT_EQ(Utf16ByteOrderMarkOf("\xEF\xBB\xBF", 3), ByteOrderMark::None) << "UTF-8's mark is none of these";
  // A single byte cannot be a mark, even if it is the first half of one.
  EXPECT_EQ(Utf16ByteOrderMarkOf("\xFF", 1), ByteOrderMark::None);
}

}  // namespace tessarine
