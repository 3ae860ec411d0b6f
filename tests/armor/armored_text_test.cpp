/*
 * Checks that BuildArmoredText frames encoded bytes between rule lines and a name line, and that
 * ExtractArmorBody takes the same body back out of a pasted text. Most tests build a text, extract
 * its body and decode it, comparing the bytes with those they began with; one compares with
 * armored texts read from a vector file. The others pin down exact limits: the position from which
 * a dash or period ends the body, and the capacities at which an append or a copy no longer fits.
 * Buffers are filled with a marker first, so that a write past the allowed end shows.
 */
#include "armor/armored_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "armor/radix64.h"
#include "tests/armor/radix64_vectors.h"
#include "tests/support/test_support.h"

namespace tessarine {
namespace {

// The buffers and capacity of the two pipelines.
constexpr std::uint32_t kPipelineCapacity = 30047;
// One byte more than the capacity, for the NUL that extraction puts behind a full body.
constexpr std::size_t kPipelineBuffer = 30048;
constexpr std::size_t kRowBytes = 16;
constexpr char kUnwritten = 'x';

// 36 dashes with a space between neighbours, 71 characters: the dashes stand at the even positions
// 0 to 70, so the last is just below position 71, where a dash begins to end the body.
const std::string kRule = "- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -";
const std::string kName = "Tessarine 00 - 2000";

class ArmoredText : public ::testing::Test {};

// The buffer keeps its full size whatever capacity is passed, because the encoded body is written
// without regard to the capacity. A buffer cut down to a small capacity would be overrun.
std::string Build(const std::vector<std::uint8_t>& bytes, std::uint32_t capacity) {
  std::vector<char> output(kPipelineBuffer, kUnwritten);
  BuildArmoredText(bytes.data(), static_cast<std::uint32_t>(bytes.size()), output.data(), capacity,
                   ArmorBodyLineLength);
  return std::string(output.data());
}

struct Extracted {
  std::string body;
  std::uint32_t count;
};

// The buffer holds exactly capacity + 1 bytes, the most that extraction may write. The count is
// checked before it is trusted as the index of the NUL.
Extracted Extract(const std::string& pasted, std::uint32_t capacity = kPipelineCapacity) {
  std::vector<char> output(static_cast<std::size_t>(capacity) + 1, kUnwritten);
  const std::uint32_t count = ExtractArmorBody(pasted.c_str(), output.data(), capacity);
  EXPECT_LE(count, capacity);
  EXPECT_EQ(output[count], '\0') << "the NUL stands right behind the copied characters";
  return {std::string(output.data()), count};
}

// Room for three bytes per group of four characters, with one group more for a short last one: 150
// characters give 3 * (37 + 1) = 114 bytes, enough for the 112 they decode to.
std::vector<std::uint8_t> DecodeBody(const std::string& body) {
  std::vector<std::uint8_t> output(3 * (body.size() / 4 + 1));
  std::uint32_t length = 0;
  DecodeRadix64(body.c_str(), output.data(), &length);
  output.resize(length);
  return output;
}

// Splits at CRLF only. Text left over behind the last line break is not returned but fails the
// check on start.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t lineBreak; (lineBreak = text.find("\r\n", start)) != std::string::npos; start = lineBreak + 2) {
    lines.push_back(text.substr(start, lineBreak - start));
  }
  EXPECT_EQ(start, text.size()) << "the text ends with a line break";
  return lines;
}

std::string Letters(std::size_t count) {
  std::string letters;
  for (std::size_t i = 0; i < count; ++i) {
    letters += static_cast<char>('a' + i % 26);
  }
  return letters;
}

TEST_F(ArmoredText, BuildsTheIndependentArmoredTextsOfTheSealedMessages) {
  for (const auto& record : test::ReadRadix64Vectors("ARMOR")) {
    const auto outer = test::HexToBytes(record["OUTER"]);
    const std::string expected = test::UnescapeLineBreaks(record["ARMORED"]);
    ASSERT_EQ(outer.size(), std::stoul(record["ROWS"]) * kRowBytes);
    const std::string armored = Build(outer, kPipelineCapacity);
    EXPECT_EQ(armored, expected) << record["ROWS"] << " rows";

    const Extracted extracted = Extract(armored);
    EXPECT_TRUE(test::BytesEqual(DecodeBody(extracted.body), outer)) << record["ROWS"] << " rows";
    if (record["ROWS"] == "631") {
      // 631 rows are 10096 bytes, or 3365 groups of three and one byte: 3365 * 4 + 2 = 13462
      // characters. With 187 line breaks of two bytes the body takes 13836, and the rule line's
      // 73, the trailer's 76 and the name line's 21 bring it to 14006.
      EXPECT_EQ(armored.size(), 14006u) << "the longest armored text Encrypt makes";
      EXPECT_EQ(extracted.count, 13836u - 2 * 187) << "its 187 body lines without their line breaks";
    }
  }
}

TEST_F(ArmoredText, PutsThePeriodBehindTheLastBodyLineOrAloneAfterACompleteOne) {
  struct Case {
    std::size_t rows;
    std::size_t fullLines;  // body lines of 72 characters
    std::size_t lastLine;   // the line that ends with the period, period included
  };
  // Seven rows give 150 characters, 2 * 72 + 6, so the period is the seventh on the last line. 27
  // rows give 576, exactly 8 * 72, and the period gets a line of its own.
  const Case cases[] = {{7, 2, 7}, {8, 2, 28}, {27, 8, 1}, {54, 16, 1}};
  for (const auto& c : cases) {
    std::vector<std::size_t> bodyLines(c.fullLines, 72);
    bodyLines.push_back(c.lastLine);
    const std::string armored = Build(test::PseudoRandomBytes(c.rows * kRowBytes, 3), kPipelineCapacity);
    const auto lines = LinesOf(armored);
    // The three further lines are the two rule lines and the name line.
    ASSERT_EQ(lines.size(), bodyLines.size() + 3) << c.rows << " rows";
    EXPECT_EQ(lines.front(), kRule) << c.rows << " rows";
    for (std::size_t i = 0; i < bodyLines.size(); ++i) {
      const std::string& line = lines[1 + i];
      EXPECT_EQ(line.size(), bodyLines[i]) << c.rows << " rows, body line " << i;
      EXPECT_EQ(line.find('.'), i + 1 == bodyLines.size() ? line.size() - 1 : std::string::npos)
          << c.rows << " rows, body line " << i;
    }
    EXPECT_EQ(lines[lines.size() - 2], kRule) << c.rows << " rows";
    EXPECT_EQ(lines.back(), kName) << c.rows << " rows";
  }
}

TEST_F(ArmoredText, ExtractsTheWholeBodyWhichDecodesBackToTheBytes) {
  struct Case {
    std::size_t rows;
    std::uint32_t characters;
  };
  // No padding is written, so a short last group adds 2 or 3 characters: 112 bytes are 37 groups
  // and one byte, 148 + 2 = 150; 128 bytes are 42 groups and two bytes, 168 + 3 = 171; 144 bytes
  // are 48 whole groups, 192.
  const Case cases[] = {{7, 150},  {8, 171},  {9, 192},   {10, 214},  {26, 555},
                        {27, 576}, {28, 598}, {54, 1152}, {100, 2134}};
  for (const auto& c : cases) {
    const auto bytes = test::PseudoRandomBytes(c.rows * kRowBytes, static_cast<std::uint32_t>(c.rows));
    const Extracted extracted = Extract(Build(bytes, kPipelineCapacity));
    EXPECT_EQ(extracted.count, c.characters) << c.rows << " rows";
    EXPECT_EQ(extracted.body.size(), c.characters) << c.rows << " rows";
    EXPECT_TRUE(test::BytesEqual(DecodeBody(extracted.body), bytes)) << c.rows << " rows";
  }
}

TEST_F(ArmoredText, StopsAtADashOrPeriodFromPosition71On) {
  const auto bytes = test::PseudoRandomBytes(7 * kRowBytes, 11);
  const std::string armored = Build(bytes, kPipelineCapacity);
  const std::string body = Extract(armored).body;
  ASSERT_EQ(body.size(), 150u);
  const std::string ruleLine = kRule + "\r\n";
  const std::string frameOnly = ruleLine + ".\r\n" + ruleLine + kName + "\r\n";
  struct Case {
    const char* what;
    std::string pasted;
    std::string body;
  };
  // Positions count from 0 in the pasted text, skipped characters included. Below 71 a dash is
  // skipped and a period copied; from 71 on either ends the body. An untouched rule line therefore
  // passes, while one space before it moves its last dash from 70 to 71 and nothing is copied.
  const Case cases[] = {
      {"71 letters and a period", Letters(71) + ".ab", Letters(71)},
      {"71 letters and a dash", Letters(71) + "-ab", Letters(71)},
      {"a period at 70 is copied", Letters(70) + ".ab", Letters(70) + ".ab"},
      {"a dash at 70 is skipped", Letters(70) + "-ab", Letters(70) + "ab"},
      {"period at 2 copied, dash at 5 skipped", "ab.de-gh", "ab.degh"},
      {"a leading space moves a dash of the rule line to 71", " " + armored, ""},
      {"a leading line break moves a dash of the rule line to 71", "\r\n" + armored, ""},
      {"odd letters before the rule line put a dash at 71", "abc" + armored, "abc"},
      {"even letters before the rule line put a dash at 72", "abcd" + armored, "abcd"},
      {"frame without a body", frameOnly, ""},
      {"body alone", body, body},
      {"body alone, in lines with spaces", body.substr(0, 60) + " \r\n " + body.substr(60), body},
      {"a dash inserted into the body", ruleLine + body.substr(0, 40) + "-" + body.substr(40), body.substr(0, 40)},
      {"a period inserted into the body", ruleLine + body.substr(0, 90) + "." + body.substr(90), body.substr(0, 90)},
      {"other characters are copied", ruleLine + "a=b*c\t\x80" + ".\r\n", "a=b*c\t\x80"},
      {"empty text", "", ""},
  };
  for (const auto& c : cases) {
    const Extracted extracted = Extract(c.pasted);
    EXPECT_EQ(extracted.body, c.body) << c.what;
    EXPECT_EQ(extracted.count, c.body.size()) << c.what;
  }
}

TEST_F(ArmoredText, ExtractionEndsAtTheCapacity) {
  const std::string pasted = Letters(200);
  std::vector<char> output(16, kUnwritten);
  // Ten characters and the NUL at index 10 are the most that may be written, so index 11 must
  // still hold the marker.
  EXPECT_EQ(ExtractArmorBody(pasted.c_str(), output.data(), 10), 10u);
  EXPECT_EQ(std::string(output.data()), Letters(10));
  EXPECT_EQ(output[11], kUnwritten) << "nothing past capacity + 1 bytes";

  std::fill(output.begin(), output.end(), kUnwritten);
  EXPECT_EQ(ExtractArmorBody(pasted.c_str(), output.data(), 0), 0u);
  EXPECT_EQ(output[0], '\0');
  EXPECT_EQ(output[1], kUnwritten);

  std::fill(output.begin(), output.end(), kUnwritten);
  EXPECT_EQ(ExtractArmorBody("ab", output.data(), 10), 2u);
  // The length is given explicitly, since a string made from the pointer alone would end at the
  // first NUL and hide the eight bytes behind "ab".
  EXPECT_EQ(std::string(output.data(), 10), std::string("ab") + std::string(8, '\0'))
      << "the first capacity bytes are zero-filled";
}

TEST_F(ArmoredText, BoundedAppendsThatDoNotFitEmptyTheText) {
  const auto bytes = test::PseudoRandomBytes(7 * kRowBytes, 5);
  const std::string full = Build(bytes, kPipelineCapacity);
  ASSERT_EQ(full.size(), 73u + 150u + 2 * 2 + 76u + 21u) << "rule line, body with two line breaks, trailer, name";
  // The body is 150 characters and two line breaks, 154 bytes, right behind the 73 of the rule
  // line.
  const std::string encodedBody = full.substr(73, 154);
  const std::string nameLine = kName + "\r\n";
  struct Case {
    std::uint32_t capacity;
    std::string expected;
    const char* what;
  };
  // An append needs room for its NUL as well, and one that does not fit leaves an empty text to
  // which the next may still be added. Rule line, body and trailer take 73 + 154 + 76 = 303 bytes.
  // At 304 the trailer fits and the failing name line empties the text; at 303 the trailer fails,
  // and the name line, 21 bytes and a NUL, then fits alone.
  const Case cases[] = {
      {325, full, "the whole text and its NUL fit"},
      {324, "", "no room for the name line's NUL"},
      {304, "", "the trailer fits, the name line does not"},
      {303, nameLine, "no room for the trailer: the name line starts afresh"},
      {74, nameLine, "only the rule line fits"},
      {73, nameLine, "not even the rule line fits"},
      {22, nameLine, "just the name line"},
      {21, "", "nothing fits"},
      {0, encodedBody, "capacity 0: only the unbounded body is written"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Build(bytes, c.capacity), c.expected) << "capacity " << c.capacity << ": " << c.what;
  }
}

}  // namespace
}  // namespace tessarine
