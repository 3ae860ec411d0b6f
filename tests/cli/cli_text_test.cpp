// The text forms of the command-line companion: line breaks, the pasted block, the
// one-line messages and an opened text as a terminal shows it.
#include <string>

#include <gtest/gtest.h>

#include "cli/line_breaks.h"
#include "cli/message_fold.h"
#include "cli/pasted_block.h"
#include "cli/secret_text.h"
#include "cli/terminal_rendering.h"

namespace tessarine::cli {
namespace {

std::string Str(const SecretText& text) { return std::string(text.Data(), text.Size()); }

// 36 dashes, one space between each two: the armor's rule line without its CR LF.
const std::string Rule = [] {
  std::string rule = "-";
  for (int dash = 1; dash < 36; ++dash) rule += " -";
  return rule;
}();

struct ConversionCase {
  const char* what;
  std::string text;
  std::string expected;
};

void PrintTo(const ConversionCase& c, std::ostream* out) { *out << c.what; }

class ToCrLf : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ToCrLf, TurnsLoneLineFeedsIntoCrLf) {
  SecretText converted;
  ASSERT_TRUE(ConvertToCrLf(GetParam().text.data(), GetParam().text.size(), converted));
  EXPECT_EQ(Str(converted), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ToCrLf, ::testing::Values(
    ConversionCase{"empty", "", ""},
    ConversionCase{"no line break", "hello", "hello"},
    ConversionCase{"lone LFs", "a\nb\n", "a\r\nb\r\n"},
    ConversionCase{"leading and repeated LFs", "\n\nx", "\r\n\r\nx"},
    ConversionCase{"already CR LF stays", "a\r\nb\r\n", "a\r\nb\r\n"},
    ConversionCase{"mixed", "a\r\nb\nc", "a\r\nb\r\nc"},
    ConversionCase{"lone CR stays", "a\rb", "a\rb"},
    ConversionCase{"CR CR LF: the LF follows a CR", "a\r\r\n", "a\r\r\n"}));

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
    ConversionCase{"bytes that begin no character", "\x9b[\xff\xc3", "M-^[[M-^?M-C"}));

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

struct PastedCase {
  const char* what;
  std::string pasted;
  std::string rebuilt;
};

void PrintTo(const PastedCase& c, std::ostream* out) { *out << c.what; }

const std::string Body1 = "AbCdEfGh0123";
const std::string Body2 = "ZyXw/+9.";
const std::string Name = "Tessarine 00 - 2000";
const std::string Window = Rule + "\r\n" + Body1 + "\r\n" + Body2 + "\r\n" + Rule + "\r\n" + Name + "\r\n";

std::string Lines(const std::vector<std::string>& lines, const std::string& lineBreak) {
  std::string text;
  for (const std::string& line : lines) text += line + lineBreak;
  return text;
}

const std::vector<std::string> BlockLines{Rule, Body1, Body2, Rule, Name};

std::vector<std::string> Quoted(const std::string& marker, const std::vector<std::string>& lines) {
  std::vector<std::string> quoted;
  for (const std::string& line : lines) quoted.push_back(marker + line);
  return quoted;
}

class Pasted : public ::testing::TestWithParam<PastedCase> {};

TEST_P(Pasted, RebuildsTheTextFromTheFirstRuleLine) {
  SecretText rebuilt;
  ASSERT_EQ(RebuildPastedBlock(GetParam().pasted.data(), GetParam().pasted.size(), rebuilt), PastedBlock::Found);
  EXPECT_EQ(Str(rebuilt), GetParam().rebuilt);
}

INSTANTIATE_TEST_SUITE_P(Cases, Pasted, ::testing::Values(
    PastedCase{"the window's own text stays as it is", Window, Window},
    PastedCase{"LF line breaks become CR LF", Lines(BlockLines, "\n"), Window},
    PastedCase{"mail headers and words before it are dropped",
               "From: a@example.org\nSubject: it\n\nHere it is - see below.\n" + Lines(BlockLines, "\n"), Window},
    PastedCase{"quoted with \"> \"", "On Monday you wrote:\n" + Lines(Quoted("> ", BlockLines), "\n"), Window},
    PastedCase{"nested \"> > \" and \">>\"", Lines(Quoted("> > ", BlockLines), "\r\n") + Lines(Quoted(">>", {"x"}), "\n"),
               Window + "x\r\n"},
    PastedCase{"a bare \">\" is an empty quoted line",
               Lines(Quoted("> ", {Rule, Body1}), "\n") + ">\n" + Lines(Quoted("> ", {Body2, Rule}), "\n"),
               Rule + "\r\n" + Body1 + "\r\n\r\n" + Body2 + "\r\n" + Rule + "\r\n"},
    PastedCase{"text after it is kept", Lines(BlockLines, "\n") + "\nThanks!\n-- \nA signature",
               Window + "\r\nThanks!\r\n-- \r\nA signature"},
    PastedCase{"the first of two rule lines starts it", "x\n" + Rule + "\n" + Rule, Rule + "\r\n" + Rule},
    PastedCase{"a rule line at the very end, without a line break", "words\n" + Rule, Rule},
    PastedCase{"CR-only line breaks", Lines(BlockLines, "\r"), Window},
    PastedCase{"mixed line breaks, a blank line from CR CR LF",
               Rule + "\r" + Body1 + "\n" + Body2 + "\r\r\n" + Rule + "\r\n" + Name,
               Rule + "\r\n" + Body1 + "\r\n" + Body2 + "\r\n\r\n" + Rule + "\r\n" + Name},
    PastedCase{"spaces and tabs behind the rule line's dashes are dropped",
               "> " + Rule + " \t \n> " + Body1 + "\n> " + Body2 + "\n> " + Rule + "\t\n> " + Name + "\n",
               Rule + "\r\n" + Body1 + "\r\n" + Body2 + "\r\n" + Rule + "\t\r\n" + Name + "\r\n"}));

TEST(Pasted, WithoutARuleLineNothingIsFound) {
  const std::string cases[] = {
      "",
      "no armor here\n",
      Body1 + Body2,                              // a body alone
      Rule + " x\n" + Body1,                      // a word behind the dashes
      " " + Rule + "\n",                          // a space before them
      Rule.substr(2) + "\n",                      // one dash short
      "> -" + Rule.substr(1, Rule.size() - 3) + "\n",  // still one dash short once unquoted
  };
  for (const std::string& pasted : cases) {
    SecretText rebuilt;
    EXPECT_EQ(RebuildPastedBlock(pasted.data(), pasted.size(), rebuilt), PastedBlock::NoRuleLine) << pasted;
    EXPECT_EQ(rebuilt.Size(), 0u);
  }
}

}  // namespace
}  // namespace tessarine::cli
