// tessarine-cli on conversations: the same choice of block as the window's, since
// both read the paste through the same command, and its own words for a paste that
// holds several blocks or none.
#include <string>

#include <gtest/gtest.h>

#include "app/commands.h"
#include "resources/control_ids.h"
#include "tests/cli/program_runner.h"
#include "tests/support/conversations.h"
#include "tests/support/core_seal.h"
#include "tests/support/line_break_text.h"
#include "tests/support/memory_dialog.h"

namespace tessarine {
namespace {

using test::ConversationOutcome;
using test::ProgramResult;
using test::ProgramRun;

class ConversationProgram : public ::testing::Test {
 protected:
  ProgramRun Decrypt(const std::string& paste, std::vector<std::string> more = {}) {
    ProgramRun run;
    run.arguments = {"decrypt", "--password-file", files_.Write("pw", TESSARINE_SAMPLE_PASSWORD "\n"),
                     "--passcode-file", files_.Write("pc", TESSARINE_SAMPLE_PASSCODE "\n")};
    run.arguments.insert(run.arguments.end(), more.begin(), more.end());
    run.input = paste;
    return run;
  }

  test::TemporaryDirectory files_;
};

int ExitCodeOf(ConversationOutcome outcome) {
  switch (outcome) {
    case ConversationOutcome::Opens:
      return 0;
    case ConversationOutcome::Altered:
      return 1;
    case ConversationOutcome::TooShort:
    case ConversationOutcome::SeveralBlocks:
      return 4;
  }
  return -1;
}

// Every conversation, with LF lines as a mail saved on Linux has them and with CR LF,
// ends as it does in the window: the same text, or a refusal with the same code.
TEST_F(ConversationProgram, OpensWhatTheWindowOpensAndRefusesWhatItRefuses) {
  for (const test::Conversation& c : test::Conversations(test::SealedByTheCore)) {
    for (const std::string& paste : {c.paste, test::WithLf(c.paste)}) {
      SCOPED_TRACE(c.what + (paste == c.paste ? ", CR LF" : ", LF"));
      test::MemoryDialog window;
      window.Type(ID_ENCRYPTED_TEXT, paste);
      const CommandResult inTheWindow = RunDecryptCommand(window);
      const ProgramResult result = test::RunProgram(Decrypt(paste));
      EXPECT_EQ(result.exitCode, ExitCodeOf(c.outcome)) << result.error;
      if (c.outcome == ConversationOutcome::Opens) {
        EXPECT_EQ(inTheWindow, CommandResult::Done);
        EXPECT_EQ(result.output, test::WithLf(c.opens));
        EXPECT_EQ(result.output, test::WithLf(window.Text(ID_PLAIN_TEXT)));
      } else {
        EXPECT_NE(inTheWindow, CommandResult::Done);
        EXPECT_EQ(result.output, "");
      }
      if (c.outcome == ConversationOutcome::SeveralBlocks) {
        EXPECT_EQ(result.error,
                  "tessarine-cli: standard input holds 2 armored texts, none quoted less than the others: give "
                  "--block N (1 to 2) to choose one\n");
      }
    }
  }
}

TEST_F(ConversationProgram, BlockChoosesOneOfSeveralInTheOrderOfTheInput) {
  for (const test::Conversation& c : test::Conversations(test::SealedByTheCore)) {
    if (c.outcome != ConversationOutcome::SeveralBlocks) continue;
    SCOPED_TRACE(c.what);
    for (int number = 1; number <= 2; ++number) {
      const ProgramResult result = test::RunProgram(Decrypt(c.paste, {"--block", std::to_string(number)}));
      EXPECT_EQ(result.exitCode, 0) << result.error;
      EXPECT_EQ(result.output, test::WithLf(c.others[number - 1]));
    }
    const ProgramResult third = test::RunProgram(Decrypt(c.paste, {"--block=3"}));
    EXPECT_EQ(third.exitCode, 2);
    EXPECT_EQ(third.error, "tessarine-cli: --block 3: standard input holds 2 armored texts\n");
  }
  const ProgramResult zero = test::RunProgram(Decrypt("", {"--block", "0"}));
  EXPECT_EQ(zero.exitCode, 2);
  EXPECT_NE(zero.error.find("'--block' needs the number of a block of the input"), std::string::npos) << zero.error;
}

// Notepad's "Unicode" and "Unicode big endian": the text, and an armored text, saved
// as UTF-16 with a byte-order mark read as the UTF-8 they spell.
std::string Utf16(const std::string& ascii, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char ch : ascii) {
    bytes += bigEndian ? std::string{'\0', ch} : std::string{ch, '\0'};
  }
  return bytes;
}

TEST_F(ConversationProgram, ReadsUtf16WithAByteOrderMarkAsUtf8) {
  const std::string text = "saved by Notepad";
  const std::string armored = test::SealedByTheCore(text, TESSARINE_SAMPLE_PASSWORD, TESSARINE_SAMPLE_PASSCODE);
  for (const bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
    const ProgramResult opened = test::RunProgram(Decrypt(Utf16(armored, bigEndian)));
    EXPECT_EQ(opened.exitCode, 0) << opened.error;
    EXPECT_EQ(opened.output, text);
  }
  // "Grüße 日本" with a surrogate pair (U+1F600), little-endian, sealed and opened.
  const std::string utf16 = std::string("\xFF\xFE", 2) + std::string("G\0r\0\xFC\0\xDF\0" "e\0 \0\xE5\x65\x2C\x67", 16) +
                            std::string("\x3D\xD8\x00\xDE", 4);
  ProgramRun sealing = Decrypt(utf16);
  sealing.arguments[0] = "encrypt";
  const ProgramResult sealed = test::RunProgram(sealing);
  ASSERT_EQ(sealed.exitCode, 0) << sealed.error;
  const ProgramResult opened = test::RunProgram(Decrypt(sealed.output));
  EXPECT_EQ(opened.exitCode, 0) << opened.error;
  EXPECT_EQ(opened.output, "Gr\xC3\xBC\xC3\x9F" "e \xE6\x97\xA5\xE6\x9C\xAC\xF0\x9F\x98\x80");

  const ProgramResult lone = test::RunProgram(Decrypt(std::string("\xFF\xFE\x3D\xD8", 4)));
  EXPECT_EQ(lone.exitCode, 2);
  EXPECT_EQ(lone.error,
            "tessarine-cli: standard input starts with a UTF-16 byte-order mark but is not well-formed UTF-16\n");
}

}  // namespace
}  // namespace tessarine
