// The text forms of the command-line companion: line breaks, the one-line messages
// and an opened text as a terminal shows it.
#include <string>

#include <gtest/gtest.h>

#include "cli/line_breaks.h"
#include "cli/message_fold.h"
#include "cli/secret_text.h"
#include "cli/terminal_rendering.h"
#include "tests/support/text_rules.h"

namespace tessarine::cli {
namespace {

std::string Str(const SecretText& text) { return std::string(text.Data(), text.Size()); }

struct ConversionCase {
  const char* what;
  std::string text;
  std::string expected;
};

void PrintTo(const ConversionCase& c, std::ostream* out) { *out << c.what; }

// Texts go into the boxes by the core's one rule, the table every front end shares.
TEST(ToCrLf, FollowsTheSharedTableOfLineBreaks) {
  for (const test::LineBreakCase& c : test::LineBreakCases()) {
    SecretText converted;
    ASSERT_TRUE(converted.Assign("kept", 4));
    ASSERT_TRUE(ConvertToCrLf(c.text.data(), c.text.size(), converted)) << c.name;
    EXPECT_EQ(Str(converted), "kept" + c.normalized) << c.name;
  }
}

class FromCrLf : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(FromCrLf, TurnsCrLfPairsIntoLineFeeds) {
  SecretText converted;
  ASSERT_TRUE(ConvertCrLfTo(GetParam().text.data(), GetParam().text.size(), "\n", converted));
  EXPECT_EQ(Str(converted), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FromCrLf, ::testing::Values(
    ConversionCase{"empty", "", ""},
    ConversionCase{"pairs", "a\r\nb\r\n", "a\nb\n"},
    ConversionCase{"lone LF and lone CR stay", "a\nb\rc", "a\nb\rc"},
    ConversionCase{"CR CR LF", "a\r\r\n", "a\r\n"},
    ConversionCase{"CR at the very end", "a\r", "a\r"}));

class ForTerminal : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ForTerminal, ShowsControlsVisiblyAndEveryCharacterAsItIs) {
  SecretText shown;
  ASSERT_TRUE(AppendForTerminal(GetParam().text.data(), GetParam().text.size(), shown));
  EXPECT_EQ(Str(shown), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ForTerminal, ::testing::Values(
    ConversionCase{"plain text, tabs and both line breaks", "a\tb\nc\r\nd ~", "a\tb\nc\r\nd ~"},
    ConversionCase{"a title sequence", "\x1b]0;owned\x07", "^[]0;owned^G"},
    ConversionCase{"clearing the screen", "\x1b[2J\x1b" "c", "^[[2J^[c"},
    ConversionCase{"a lone CR, which would write over the line", "Pay Eve\rPay Bob", "Pay Eve^MPay Bob"},
    ConversionCase{"a CR at the very end", "a\r", "a^M"},
    ConversionCase{"the first and last C0 controls, backspace, DEL", std::string("\0\x1f\b\x7f", 4), "^@^_^H^?"},
    ConversionCase{"the C1 controls, CSI among them", "\xc2\x80\xc2\x9b" "31m\xc2\x9f", "M-^@M-^[31mM-^_"},
    ConversionCase{"UTF-8 from U+00A0 on stays", "\xc2\xa0\xc3\xa9\xe2\x82\xac\xf0\x9f\x94\x91",
                   "\xc2\xa0\xc3\xa9\xe2\x82\xac\xf0\x9f\x94\x91"},
    ConversionCase{"bytes that begin no character", "\x9b[\xff\xc3", "M-^[[M-^?M-C"},
    ConversionCase{"a right-to-left override that would reverse a file name",
                   "invoice\xe2\x80\xae" "exe.pdf", "invoice<U+202E>exe.pdf"},
    ConversionCase{"the isolates, RLM and the Arabic letter mark",
                   "\xe2\x81\xa6\xe2\x81\xa7\xe2\x81\xa8\xe2\x81\xa9\xe2\x80\x8f\xd8\x9c",
                   "<U+2066><U+2067><U+2068><U+2069><U+200F><U+061C>"},
    ConversionCase{"zero-width space, joiner and no-break space, soft hyphen",
                   "a\xe2\x80\x8b" "b\xe2\x80\x8d" "c\xef\xbb\xbf" "d\xc2\xad" "e",
                   "a<U+200B>b<U+200D>c<U+FEFF>d<U+00AD>e"},
    ConversionCase{"line and paragraph separators", "one\xe2\x80\xa8two\xe2\x80\xa9", "one<U+2028>two<U+2029>"},
    ConversionCase{"tag characters", "\xf3\xa0\x80\x81\xf3\xa0\x81\x81\xf3\xa0\x81\xbf",
                   "<U+E0001><U+E0041><U+E007F>"},
    ConversionCase{"their neighbours stay as they are", "\xe2\x80\xaa\xe2\x81\xaf\xe2\x81\xb0\xef\xbc\xa1",
                   "<U+202A><U+206F>\xe2\x81\xb0\xef\xbc\xa1"}));

TEST(FromCrLf, WithCrLfAsTheLineBreakChangesNothing) {
  const std::string text = "one\r\ntwo\nthree\r\r\n";
  SecretText converted;
  ASSERT_TRUE(ConvertCrLfTo(text.data(), text.size(), "\r\n", converted));
  EXPECT_EQ(Str(converted), text);
}

struct FoldCase {
  const char* what;
  const char* message;
  const char* line;
};
void PrintTo(const FoldCase& c, std::ostream* out) { *out << c.what; }

class Fold : public ::testing::TestWithParam<FoldCase> {};

TEST_P(Fold, MakesOneLine) { EXPECT_EQ(FoldMessage(GetParam().message), GetParam().line); }

INSTANTIATE_TEST_SUITE_P(
    WindowMessages, Fold,
    ::testing::Values(
        FoldCase{"a check message of two lines",
                 "\r\n\tPassword contains 7 Characters.\r\n\r\n\tPassword must be between 8 and 22 characters in "
                 "length.\r\n",
                 "Password contains 7 Characters. Password must be between 8 and 22 characters in length."},
        FoldCase{
            "the altered message",
            "\r\n\r\n\tThe Encrypted-Text has been altered or\r\n\tPassword or PassCode is incorrect and\r\n\tshould "
            "not be trusted.",
            "The Encrypted-Text has been altered or Password or PassCode is incorrect and should not be trusted."},
        FoldCase{"the random source message", "\r\n\r\n\tNo Handle from CryptAcsquireContext.",
                 "No Handle from CryptAcsquireContext."},
        FoldCase{"nothing to fold", "plain", "plain"},
        FoldCase{"only breaks and tabs", "\t\r\n", ""},
        FoldCase{"a tab after a space", "a \tb", "a  b"}));

}  // namespace
}  // namespace tessarine::cli
