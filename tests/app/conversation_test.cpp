// Decrypt in a conversation: of several blocks in one paste the reply that is meant
// opens, or the paste is refused with a message that says why; never another
// block's text. A block changed inside is altered, never too short.
#include <string>

#include <gtest/gtest.h>

#include "app/commands.h"
#include "app/pasted_blocks.h"
#include "armor/armored_text.h"
#include "envelope/password_layer.h"
#include "resources/control_ids.h"
#include "tests/support/conversations.h"
#include "tests/support/core_seal.h"
#include "tests/support/memory_dialog.h"

namespace tessarine {
namespace {

using test::ConversationOutcome;

CommandResult ResultOf(ConversationOutcome outcome) {
  switch (outcome) {
    case ConversationOutcome::Opens:
      return CommandResult::Done;
    case ConversationOutcome::Altered:
      return CommandResult::Altered;
    case ConversationOutcome::TooShort:
      return CommandResult::TooShort;
    case ConversationOutcome::SeveralBlocks:
      return CommandResult::SeveralBlocks;
  }
  return CommandResult::OutOfMemory;
}

class Conversation : public ::testing::Test {};

TEST_F(Conversation, OpensTheReplyOrRefusesNeverAnotherBlocksText) {
  for (const test::Conversation& c : test::Conversations(test::SealedByTheCore)) {
    SCOPED_TRACE(c.what);
    test::MemoryDialog dialog;
    dialog.Type(ID_PLAIN_TEXT, "a draft");
    dialog.Type(ID_ENCRYPTED_TEXT, c.paste);
    EXPECT_EQ(RunDecryptCommand(dialog), ResultOf(c.outcome)) << test::OutcomeName(c.outcome);
    const std::string& shown = dialog.Text(ID_PLAIN_TEXT);
    switch (c.outcome) {
      case ConversationOutcome::Opens:
        EXPECT_EQ(shown, c.opens);
        break;
      case ConversationOutcome::Altered:
        EXPECT_EQ(shown, PasswordLayerAlteredText);
        break;
      case ConversationOutcome::TooShort:
        EXPECT_EQ(shown, PasswordLayerTooShortText);
        break;
      case ConversationOutcome::SeveralBlocks:
        EXPECT_EQ(shown, "\r\n\tEncrypted-Text holds 2 armored texts.\r\n\r\n\tPaste just the one to decrypt.\r\n");
        break;
    }
    for (const std::string& other : c.others) {
      EXPECT_NE(shown, other);
    }
    EXPECT_EQ(dialog.Text(ID_ENCRYPTED_TEXT), c.paste) << "the paste is left as it was";
  }
}

TEST_F(Conversation, ABlockChosenByItsNumberOpensWhereSeveralAreQuotedAlike) {
  for (const test::Conversation& c : test::Conversations(test::SealedByTheCore)) {
    if (c.outcome != ConversationOutcome::SeveralBlocks) continue;
    SCOPED_TRACE(c.what);
    test::MemoryDialog dialog;
    dialog.Type(ID_ENCRYPTED_TEXT, c.paste);
    for (std::uint32_t number = 1; number <= 2; ++number) {
      EXPECT_EQ(RunDecryptCommandOnBlock(dialog, number), CommandResult::Done);
      EXPECT_EQ(dialog.Text(ID_PLAIN_TEXT), c.others[number - 1]) << "in the order of the paste";
    }
    EXPECT_EQ(RunDecryptCommandOnBlock(dialog, 3), CommandResult::TooShort) << "no third block";
  }
}

// A dash or a period added anywhere inside the body: what a channel changed is
// altered (or, right before the period, the true text); the message never says the
// paste was cut.
TEST_F(Conversation, AStrayDashOrPeriodInsideABodyIsAlteredNeverTooShort) {
  for (const std::string& text : {std::string("hello"), std::string(200, 'x')}) {
    const std::string armored =
        test::SealedByTheCore(text, TESSARINE_SAMPLE_PASSWORD, TESSARINE_SAMPLE_PASSCODE);
    const std::size_t bodyStart = sizeof ArmorRuleLine - 1;
    const std::size_t bodyEnd = armored.find('.', bodyStart);
    for (const char stray : {'.', '-'}) {
      for (std::size_t at = bodyStart; at < bodyEnd; ++at) {
        std::string changed = armored;
        changed.insert(at, 1, stray);
        test::MemoryDialog dialog;
        dialog.Type(ID_ENCRYPTED_TEXT, changed);
        const CommandResult result = RunDecryptCommand(dialog);
        // A dash right behind the rule line's line break joins the rule line.
        if (stray == '-' && at == bodyStart) {
          EXPECT_NE(result, CommandResult::TooShort);
          continue;
        }
        // Cut off behind the stray mark, the strict reading may still decode to the
        // sealed bytes when only a spare character was lost: the MAC holds, and the
        // text is the sealed one.
        if (result == CommandResult::Done) {
          EXPECT_EQ(dialog.Text(ID_PLAIN_TEXT), text);
          EXPECT_GE(at + 3, bodyEnd) << "'" << stray << "' at " << at;
          continue;
        }
        EXPECT_EQ(result, CommandResult::Altered) << "'" << stray << "' at " << at << " of " << text.size();
      }
    }
  }
}

// A paste too long for the box counts as the block found in it, on a front end that
// takes long pastes; the Windows program keeps the limit of its box.
class LongPasteDialog : public test::MemoryDialog {
 public:
  explicit LongPasteDialog(bool takes) : takes_(takes) {}
  bool TakesLongPastes() override { return takes_; }

 private:
  bool takes_;
};

TEST_F(Conversation, ALongThreadIsMeasuredByItsBlock) {
  const std::string text = "inside a long thread";
  const std::string armored = test::SealedByTheCore(text, TESSARINE_SAMPLE_PASSWORD, TESSARINE_SAMPLE_PASSCODE);
  const std::string thread = std::string(20000, 'x') + "\r\n" + armored + std::string(20000, 'y');
  {
    LongPasteDialog dialog(true);
    dialog.Type(ID_ENCRYPTED_TEXT, thread);
    EXPECT_EQ(RunDecryptCommand(dialog), CommandResult::Done);
    EXPECT_EQ(dialog.Text(ID_PLAIN_TEXT), text);
  }
  {
    LongPasteDialog dialog(false);
    dialog.Type(ID_ENCRYPTED_TEXT, thread);
    EXPECT_EQ(RunDecryptCommand(dialog), CommandResult::InputRejected);
    EXPECT_EQ(dialog.Text(ID_PLAIN_TEXT), "\r\n\tEncrypted-Text contains " + std::to_string(thread.size()) +
                                              " Characters.\r\n\r\n\tEncrypted-Text must be between 1 and 30000 "
                                              "characters.\r\n");
  }
  // A block padded out by a converter (a table's blanks between its characters)
  // counts as what it holds.
  const std::string longText(6000, 'p');
  const std::string longArmored =
      test::SealedByTheCore(longText, TESSARINE_SAMPLE_PASSWORD, TESSARINE_SAMPLE_PASSCODE);
  std::string padded;
  for (const char ch : longArmored) {
    padded += ch;
    if (ch != '\r' && ch != '\n') padded += "    ";
  }
  ASSERT_GT(padded.size(), 30000u);
  LongPasteDialog dialog(true);
  dialog.Type(ID_ENCRYPTED_TEXT, padded);
  EXPECT_EQ(RunDecryptCommand(dialog), CommandResult::Done);
  EXPECT_EQ(dialog.Text(ID_PLAIN_TEXT), longText);
}

TEST_F(Conversation, ATooLongBlockInALongPasteIsRefusedWithItsOwnLength) {
  const std::string rule = std::string(ArmorRuleLine).substr(0, sizeof ArmorRuleLine - 3);
  // 29900 body characters: 415 full lines and a last one of 20.
  const std::string tooLong = rule + "\r\n" + std::string(29900, 'A') + ".\r\n" + rule + "\r\n";
  LongPasteDialog dialog(true);
  dialog.Type(ID_ENCRYPTED_TEXT, std::string(5000, 'z') + "\r\n" + tooLong);
  EXPECT_EQ(RunDecryptCommand(dialog), CommandResult::InputRejected);
  EXPECT_EQ(ArmoredTextLength(29900), 73u + 29900u + 2u * 415u + 76u + 21u);
  EXPECT_EQ(dialog.Text(ID_PLAIN_TEXT),
            "\r\n\tEncrypted-Text contains 30900 Characters.\r\n\r\n\tEncrypted-Text must be between 1 and 30000 "
            "characters.\r\n");
}

}  // namespace
}  // namespace tessarine
