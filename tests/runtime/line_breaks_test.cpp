// The one line-break rule, held to the table of cases that every front end shares.
#include "runtime/line_breaks.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/support/test_support.h"
#include "tests/support/text_rules.h"

namespace tessarine {
namespace {

std::string Hex(const std::string& bytes) {
  return test::BytesToHex(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

TEST(NormalizeLineBreaks, FollowsTheTable) {
  for (const test::LineBreakCase& c : test::LineBreakCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NormalizeLineBreaks(c.text.data(), c.text.size(), nullptr, 0), c.normalized.size()) << "measured";
    std::string normalized(c.normalized.size() + 2, 'x');
    ASSERT_EQ(NormalizeLineBreaks(c.text.data(), c.text.size(), normalized.data(), c.normalized.size()),
              c.normalized.size());
    EXPECT_EQ(Hex(normalized.substr(0, c.normalized.size())), Hex(c.normalized));
    EXPECT_EQ(normalized.substr(c.normalized.size()), "xx") << "nothing written behind the result";
    // Normalized text is its own normal form: a second pass changes nothing.
    std::string again(c.normalized.size(), '\0');
    EXPECT_EQ(NormalizeLineBreaks(c.normalized.data(), c.normalized.size(), again.data(), again.size()),
              c.normalized.size());
    EXPECT_EQ(Hex(again), Hex(c.normalized));
  }
}

TEST(NormalizeLineBreaks, WritesOnlyWhatFitsAndStillGivesTheWholeLength) {
  // A capacity that ends between the CR and the LF of a break it makes.
  const std::string text = "ab\rc";
  char cut[3] = {'x', 'x', 'x'};
  EXPECT_EQ(NormalizeLineBreaks(text.data(), text.size(), cut, 3), 5u);
  EXPECT_EQ(std::string(cut, 3), "ab\r");
  char none[1] = {'x'};
  EXPECT_EQ(NormalizeLineBreaks(text.data(), text.size(), none, 0), 5u);
  EXPECT_EQ(none[0], 'x');
}

TEST(LineBreakLength, ReadsBytesAndUtf16UnitsAlike) {
  const struct {
    std::u16string text;
    std::size_t length;
  } cases[] = {{u"\r\nx", 2}, {u"\rx", 1}, {u"\r", 1}, {u"\nx", 1}, {u"\n\r", 1}, {u"x\n", 0}, {u"\u2028", 0},
               {u"\u0d0a", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(LineBreakLength(c.text.data(), c.text.size()), c.length) << static_cast<unsigned>(c.text[0]);
    if (c.text[0] < 0x80) {
      const std::string bytes(c.text.begin(), c.text.end());
      EXPECT_EQ(LineBreakLength(bytes.data(), bytes.size()), c.length);
    }
  }
}

}  // namespace
}  // namespace tessarine
