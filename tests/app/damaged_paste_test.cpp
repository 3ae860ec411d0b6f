// Decrypt opens a block whatever a channel did to its lines, blanks and quoting, as
// long as every body character arrived; and a block that opens as it stands is read
// as it stands, with nothing tried a second time.
#include <string>

#include <gtest/gtest.h>

#include "app/commands.h"
#include "envelope/password_layer.h"
#include "resources/control_ids.h"
#include "tests/support/core_seal.h"
#include "tests/support/damaged_pastes.h"
#include "tests/support/memory_dialog.h"

namespace tessarine {
namespace {

const std::string ShortText = "Grüße, 日本!\r\nline two";

// 10000 bytes of several lines, the longest a window seals.
std::string LongText() {
  std::string text;
  for (int line = 0; text.size() < 10000; ++line) {
    text += "line " + std::to_string(line) + ": the quick brown fox jumps over the lazy dog ÄÖÜ\r\n";
  }
  text.resize(10000);
  return text;
}

class DamagedPaste : public ::testing::TestWithParam<std::string> {};

TEST_P(DamagedPaste, EveryChannelOpensToTheSealedText) {
  const std::string& text = GetParam();
  const std::string armored = test::SealedByTheCore(text, TESSARINE_SAMPLE_PASSWORD, TESSARINE_SAMPLE_PASSCODE);
  for (const test::DamagedPaste& damaged : test::DamagedPastes(armored)) {
    SCOPED_TRACE(damaged.what);
    ASSERT_LE(damaged.paste.size(), 30000u) << "the window's limit";
    test::MemoryDialog dialog;
    dialog.Type(ID_ENCRYPTED_TEXT, damaged.paste);
    EXPECT_EQ(RunDecryptCommand(dialog), CommandResult::Done);
    EXPECT_EQ(dialog.Text(ID_PLAIN_TEXT), text);
    EXPECT_EQ(dialog.Changes(ID_PLAIN_TEXT), 1);
    EXPECT_EQ(dialog.Text(ID_ENCRYPTED_TEXT), damaged.paste) << "the paste is left as it was";
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, DamagedPaste, ::testing::Values(ShortText, LongText()),
                         [](const auto& info) { return info.index == 0 ? "Short" : "TenThousandBytes"; });

// Each try of a body under the credentials reads them from their boxes once more: the
// Password box's reads, less the checks' and the command's start, count the
// derivations.
int Derivations(const test::MemoryDialog& dialog) { return dialog.Reads(ID_PASSWORD) - 2; }

struct ReadingCase {
  const char* what;
  std::string paste;
  CommandResult result;
  int derivations;
};

TEST(TolerantReading, IsTriedOnlyWhenTheStrictOneFailsAndTriesEachBodyOnce) {
  const std::string armored = test::SealedByTheCore("hello", TESSARINE_SAMPLE_PASSWORD, TESSARINE_SAMPLE_PASSCODE);
  const ReadingCase cases[] = {
      {"as sealed", armored, CommandResult::Done, 1},
      {"quoted: the quote mark moves a dash to the stop position", "> " + armored, CommandResult::Done, 1},
      {"after a greeting", "Hi:\r\n" + armored, CommandResult::Done, 1},
      {"no block at all", "nothing here. - - -", CommandResult::TooShort, 0},
  };
  for (const ReadingCase& c : cases) {
    SCOPED_TRACE(c.what);
    test::MemoryDialog dialog;
    dialog.Type(ID_ENCRYPTED_TEXT, c.paste);
    EXPECT_EQ(RunDecryptCommand(dialog), c.result);
    EXPECT_EQ(dialog.Reads(ID_ENCRYPTED_TEXT), 1) << "the paste is read once";
    EXPECT_EQ(Derivations(dialog), c.derivations);
  }
}

TEST(TolerantReading, AWrongPassCodeIsTriedOncePerBody) {
  const std::string armored = test::SealedByTheCore("hello", TESSARINE_SAMPLE_PASSWORD, TESSARINE_SAMPLE_PASSCODE);
  for (const std::string& paste : {armored, "  " + armored, "Hi:\r\n" + armored}) {
    test::MemoryDialog dialog;
    dialog.Type(ID_PASSCODE, "HJKN");
    dialog.Type(ID_ENCRYPTED_TEXT, paste);
    EXPECT_EQ(RunDecryptCommand(dialog), CommandResult::Altered) << paste;
    EXPECT_EQ(dialog.Text(ID_PLAIN_TEXT), PasswordLayerAlteredText);
    EXPECT_EQ(Derivations(dialog), 1) << paste;
  }
}

}  // namespace
}  // namespace tessarine
