#include "app/input_checks.h"

#include <cctype>
#include <string>

#include <gtest/gtest.h>

#include "app/commands.h"
#include "resources/control_ids.h"
#include "tests/support/heap_recorder.h"
#include "tests/support/memory_dialog.h"

namespace tessarine {
namespace {

std::string Message(const char* format, unsigned length) {
  std::string text = format;
  text.replace(text.find("%u"), 2, std::to_string(length));
  return text;
}

struct CheckCase {
  const char* what;
  DialogCommand command;
  std::size_t text;      // length of the command's input box
  std::size_t password;
  std::size_t passCode;
  const char* format;    // nullptr: all checks pass
  unsigned shown;        // the length the message states
};

void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.what; }

class InputChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(InputChecks, ReportsTheFirstFailingCheckInTheResultBoxOnly) {
  const CheckCase& c = GetParam();
  test::MemoryDialog dialog;
  const int input = c.command == DialogCommand::Encrypt ? ID_PLAIN_TEXT : ID_ENCRYPTED_TEXT;
  const int result = c.command == DialogCommand::Encrypt ? ID_ENCRYPTED_TEXT : ID_PLAIN_TEXT;
  dialog.Type(input, std::string(c.text, 'a'));
  dialog.Type(ID_PASSWORD, std::string(c.password, 'p'));
  dialog.Type(ID_PASSCODE, std::string(c.passCode, 'c'));
  dialog.Type(result, "what the result box held");
  test::HeapRecorder heap;

  const bool passed = CheckInputs(dialog, c.command);

  EXPECT_TRUE(heap.Allocations().empty()) << "the checks allocate nothing";
  EXPECT_EQ(dialog.Text(input), std::string(c.text, 'a'));
  EXPECT_EQ(dialog.Text(ID_PASSWORD), std::string(c.password, 'p'));
  EXPECT_EQ(dialog.Text(ID_PASSCODE), std::string(c.passCode, 'c'));
  if (c.format == nullptr) {
    EXPECT_TRUE(passed);
    EXPECT_EQ(dialog.TotalChanges(), 0);
  } else {
    EXPECT_FALSE(passed);
    EXPECT_EQ(dialog.Text(result), Message(c.format, c.shown));
    EXPECT_EQ(dialog.Changes(result), 1);
    EXPECT_EQ(dialog.TotalChanges(), 1);
  }
}

constexpr auto E = DialogCommand::Encrypt;
constexpr auto D = DialogCommand::Decrypt;

INSTANTIATE_TEST_SUITE_P(
    Lengths, InputChecks,
    ::testing::Values(
        CheckCase{"empty text", E, 0, 20, 4, CheckPlainTextFormat, 0},
        CheckCase{"empty text and short password: only the text", E, 0, 3, 4, CheckPlainTextFormat, 0},
        CheckCase{"shortest text", E, 1, 20, 4, nullptr, 0},
        CheckCase{"longest text", E, 10000, 20, 4, nullptr, 0},
        CheckCase{"text one too long", E, 10001, 20, 4, CheckPlainTextFormat, 10001},
        CheckCase{"empty armored text", D, 0, 20, 4, CheckEncryptedTextFormat, 0},
        CheckCase{"longest armored text", D, 30000, 20, 4, nullptr, 0},
        CheckCase{"armored text one too long", D, 30001, 3, 4, CheckEncryptedTextFormat, 30001},
        CheckCase{"empty password", E, 5, 0, 4, CheckPasswordFormat, 0},
        CheckCase{"password of 7", E, 5, 7, 4, CheckPasswordFormat, 7},
        CheckCase{"password of 8", E, 5, 8, 4, nullptr, 0},
        CheckCase{"password of 22", D, 5, 22, 4, nullptr, 0},
        CheckCase{"password of 23", D, 5, 23, 4, CheckPasswordFormat, 23},
        CheckCase{"PassCode of 3", E, 5, 20, 3, CheckPassCodeFormat, 3},
        CheckCase{"PassCode of 5", D, 5, 20, 5, CheckPassCodeFormat, 5},
        CheckCase{"empty PassCode", D, 5, 20, 0, CheckPassCodeFormat, 0}),
    [](const ::testing::TestParamInfo<CheckCase>& info) {
      std::string name;
      for (const char* p = info.param.what; *p != '\0'; ++p) {
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      }
      return name;
    });

TEST(InputChecksMessages, ReadExactlyAsTheUserSeesThem) {
  test::MemoryDialog dialog;
  dialog.Type(ID_PLAIN_TEXT, "");
  RunEncryptCommand(dialog);
  EXPECT_EQ(dialog.Text(ID_ENCRYPTED_TEXT),
            "\r\n\tText-to-Encrypt contains 0 Characters.\r\n\r\n\tText-to-Encrypt must be between 1 and 10000 "
            "characters.\r\n");
  dialog.Type(ID_PLAIN_TEXT, "x");
  dialog.Type(ID_PASSCODE, "HJK");
  RunEncryptCommand(dialog);
  EXPECT_EQ(dialog.Text(ID_ENCRYPTED_TEXT),
            "\r\n\tPassCode contains 3 Characters.\r\n\r\n\tPassCode must be 4 characters in length.\r\n");
}

TEST(InputChecksMessages, LineBreaksCountTwoTowardsTheLimit) {
  test::MemoryDialog dialog;
  std::string text(9998, 'a');
  text += "\r\n";
  dialog.Type(ID_PLAIN_TEXT, text);
  EXPECT_TRUE(CheckInputs(dialog, DialogCommand::Encrypt));
  dialog.Type(ID_PLAIN_TEXT, text + "b");
  EXPECT_FALSE(CheckInputs(dialog, DialogCommand::Encrypt));
}

}  // namespace
}  // namespace tessarine
