/*
 * Checks which inputs a command accepts and the exact words shown when it refuses them. A
 * parameterised test fills the boxes to given lengths and covers the limits in ASCII; the tests
 * after it type real strings to cover the wording, bytes against characters, and the two readings
 * of a credential, as Windows-1252 and as UTF-8. The order is text, Password, PassCode, and only
 * the first failure is reported, in the box where the command's result would go. A heap recorder
 * shows that memory used for counting is wiped and released.
 */
#include "app/input_checks.h"

#include <cctype>
#include <string>

#include <gtest/gtest.h>

#include "app/commands.h"
#include "resources/dialog_template.h"
#include "tests/support/heap_recorder.h"
#include "tests/support/memory_dialog.h"

namespace tessarine {
namespace {

// Puts the length in place of the first %u. A format without one makes replace throw, because find
// then returns npos.
std::string Message(const char* format, unsigned length) {
  std::string text = format;
  text.replace(text.find("%u"), 2, std::to_string(length));
  return text;
}

// Only lengths are given; the test fills the boxes with ASCII letters, where a character is one
// byte. The field shown has no effect when format is nullptr.
struct CheckCase {
  const char* what;
  DialogCommand command;
  std::size_t text;      // length of the command's input box
  std::size_t password;
  std::size_t passCode;
  const char* format;    // nullptr: all checks pass
  unsigned shown;        // the length the message states
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on failure instead
// of the raw bytes of the struct.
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
  // Filled beforehand, so the message has to replace old content rather than be added to it.
  dialog.Type(result, "what the result box held");
  test::HeapRecorder heap;

  const bool passed = CheckInputs(dialog, c.command);

  const bool textFailed = c.format == CheckPlainTextFormat || c.format == CheckEncryptedTextFormat;
  if (textFailed && c.text != 0) {
    // A failing text is read to count its characters, and wiped at once.
    ASSERT_EQ(heap.Allocations().size(), 1u);
    // One byte more than the text, so a text of 10001 takes 10002. An empty text has nothing to
    // count and falls into the other branch.
    EXPECT_EQ(heap.Allocations()[0].size, c.text + 1);
    EXPECT_TRUE(heap.EverythingReleased());
    EXPECT_TRUE(heap.EveryWipedReleaseHoldsOnlyF());
  } else {
    EXPECT_TRUE(heap.Allocations().empty()) << "the checks allocate nothing";
  }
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

// The limits are tried from both sides: 10000 and 10001 for a text, 30000 and 30001 for a paste, 7
// and 8 then 22 and 23 for the Password, 3 and 5 around the PassCode's fixed 4. Two cases set a
// 3-character Password beside a bad text to pin that the text is checked first.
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
      // GoogleTest wants unique names of letters, digits and underscores, so the what texts must
      // still differ after the replacement; "PassCode of 3" becomes PassCode_of_3.
      std::string name;
      for (const char* p = info.param.what; *p != '\0'; ++p) {
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      }
      return name;
    });

// The messages are spelled out here instead of built from the format constants, so an accidental
// change to a constant is caught.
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

std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Typed as a user types: the messages say bytes where UTF-8 beyond ASCII makes them
// more than the characters, and keep the known words where each character is a byte.
TEST(InputChecksMessages, CountBytesAndCharactersBeyondAscii) {
  struct MessageCase {
    const char* what;
    DialogCommand command;
    std::string text;
    std::string password;
    std::string passCode;
    std::string message;  // empty: the checks pass
  };
  // A kanji takes 3 bytes of UTF-8, so 4000 make 12000. Credentials are counted after NFC, in
  // Windows-1252 where it has every character: the decomposed PassCode is 11 bytes as typed but
  // counts 4. Decrypt also accepts the UTF-8 reading, yet both lengths must come from one reading:
  // "Kölner-Dom-Grüße-abc" with "é12" gives 20 and 3, or 23 and 4, and neither passes. The
  // 600-byte Password exceeds the 255 that NormalizeToNfc takes.
  const MessageCase cases[] = {
      {"4000 kanji are 12000 bytes", E, Repeated("\u65E5", 4000), "Password1", "1234",
       "\r\n\tText-to-Encrypt contains 12000 bytes (4000 characters).\r\n\r\n\tText-to-Encrypt must be between 1 "
       "and 10000 bytes.\r\n"},
      {"an 8-bit text counts a character a byte", E, std::string(10001, '\xE4'), "Password1", "1234",
       "\r\n\tText-to-Encrypt contains 10001 Characters.\r\n\r\n\tText-to-Encrypt must be between 1 and 10000 "
       "characters.\r\n"},
      {"a paste beyond ASCII", D, std::string(29999, 'A') + "\u00E9", "Password1", "1234",
       "\r\n\tEncrypted-Text contains 30001 bytes (30000 characters).\r\n\r\n\tEncrypted-Text must be between 1 "
       "and 30000 bytes.\r\n"},
      {"a 4-letter PassCode", E, "x", "Password1", "\u00E4\u00F6\u00FC\u00DF", ""},
      {"decomposed, it is still 4", E, "x", "Password1", "a\u0308o\u0308u\u0308\u00DF", ""},
      {"a 19-letter Latin Password", E, "x", "P\u00E4sswo\u0308rd-P\u00E4ssw\u00F6rd-\u00E4", "1234", ""},
      {"Encrypt refuses a 3-letter PassCode of 4 UTF-8 bytes", E, "x", "Password1", "\u00E912",
       "\r\n\tPassCode contains 3 Characters.\r\n\r\n\tPassCode must be 4 characters in length.\r\n"},
      {"Decrypt takes it in its UTF-8 reading", D, "x", "Password1", "\u00E912", ""},
      {"Decrypt takes a 7-letter Password of 14 UTF-8 bytes", D, "x", "\u00E4\u00F6\u00FC\u00DF\u00E4\u00F6\u00FC",
       "1234", ""},
      {"Encrypt does not", E, "x", "\u00E4\u00F6\u00FC\u00DF\u00E4\u00F6\u00FC", "1234",
       "\r\n\tPassword contains 7 Characters.\r\n\r\n\tPassword must be between 8 and 22 characters in length.\r\n"},
      {"a CJK Password counts its UTF-8 bytes", E, "x", "\u65E5\u672C", "1234",
       "\r\n\tPassword contains 6 bytes (2 characters).\r\n\r\n\tPassword must be between 8 and 22 bytes in "
       "length.\r\n"},
      {"a CJK Password of 15 bytes", E, "x", "\u65E5\u672C\u8A9E\u306E\u9375", "1234", ""},
      {"a CJK PassCode", D, "x", "Password1", "\u65E5\u672C",
       "\r\n\tPassCode contains 6 bytes (2 characters).\r\n\r\n\tPassCode must be 4 bytes in length.\r\n"},
      {"each reading stops at the PassCode: the first is told", D, "x", "K\u00F6lner-Dom-Gr\u00FC\u00DFe-abc",
       "\u00E912", "\r\n\tPassCode contains 3 Characters.\r\n\r\n\tPassCode must be 4 characters in length.\r\n"},
      {"only the other reading gets past the Password: it is told", D, "x",
       "\u00E4\u00F6\u00FC\u00DF\u00E4\u00F6\u00FC", "\u00E41",
       "\r\n\tPassCode contains 3 bytes (2 characters).\r\n\r\n\tPassCode must be 4 bytes in length.\r\n"},
      {"a Password too long to read is counted as it stands", E, "x", Repeated("\u00E4", 300), "1234",
       "\r\n\tPassword contains 600 bytes (300 characters).\r\n\r\n\tPassword must be between 8 and 22 bytes in "
       "length.\r\n"},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.what);
    test::MemoryDialog dialog;
    dialog.Type(c.command == E ? ID_PLAIN_TEXT : ID_ENCRYPTED_TEXT, c.text);
    dialog.Type(ID_PASSWORD, c.password);
    dialog.Type(ID_PASSCODE, c.passCode);
    test::HeapRecorder heap;
    // An empty expected message stands for acceptance, so the return value and the number of
    // changes both follow from that one field.
    EXPECT_EQ(CheckInputs(dialog, c.command), c.message.empty());
    EXPECT_EQ(dialog.TotalChanges(), c.message.empty() ? 0 : 1);
    // When both of Decrypt's readings fail, the message is from the one that got further:
    // "äöüßäöü" fails as 7 but passes as 14, so the PassCode "ä1" is reported as 3 bytes.
    if (!c.message.empty()) {
      EXPECT_EQ(dialog.Text(ResultBoxOf(c.command)), c.message);
    }
    EXPECT_TRUE(heap.EverythingReleased());
    EXPECT_TRUE(heap.EveryWipedReleaseHoldsOnlyF());
  }
}

// 9998 letters and a CRLF make exactly 10000 bytes, and one more letter makes 10001. If a break
// counted as one, the second text would pass.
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
