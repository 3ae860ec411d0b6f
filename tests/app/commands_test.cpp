#include "app/commands.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "armor/armored_text.h"
#include "armor/radix64_alphabet.h"
#include "crypto/random_source.h"
#include "envelope/block_table.h"
#include "envelope/passcode_layer.h"
#include "envelope/password_layer.h"
#include "resources/control_ids.h"
#include "tests/support/block_rows.h"
#include "tests/support/fake_random.h"
#include "tests/support/heap_recorder.h"
#include "tests/support/memory_dialog.h"
#include "tests/support/test_support.h"

namespace tessarine {
namespace {

constexpr std::size_t RowArraySize = BlockTableRows * sizeof(BlockRow);

class Commands : public ::testing::Test {
 protected:
  // Encrypts text with the sample credentials and returns the armored text.
  std::string Encrypt(const std::string& text) {
    dialog_.Type(ID_PLAIN_TEXT, text);
    EXPECT_EQ(RunEncryptCommand(dialog_), CommandResult::Done);
    return dialog_.Text(ID_ENCRYPTED_TEXT);
  }

  std::string Decrypt(const std::string& armored, CommandResult expected = CommandResult::Done) {
    dialog_.Type(ID_ENCRYPTED_TEXT, armored);
    dialog_.Type(ID_PLAIN_TEXT, "");
    EXPECT_EQ(RunDecryptCommand(dialog_), expected);
    return dialog_.Text(ID_PLAIN_TEXT);
  }

  test::MemoryDialog dialog_;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  lines.push_back(text.substr(start));
  return lines;
}

TEST_F(Commands, TheWorkedRoad) {
  const std::string armored = Encrypt("Hello");
  const auto lines = Lines(armored);
  ASSERT_EQ(lines.size(), 7u) << armored;
  EXPECT_EQ(lines[0] + "\r\n", ArmorRuleLine);
  EXPECT_EQ(lines[1].size(), 72u);
  EXPECT_EQ(lines[2].size(), 72u);
  EXPECT_EQ(lines[3].size(), 7u);
  EXPECT_EQ(lines[3].back(), '.');
  EXPECT_EQ(lines[4] + "\r\n", ArmorRuleLine);
  EXPECT_EQ(lines[5] + "\r\n", ArmorNameLine);
  EXPECT_EQ(lines[6], "");
  for (int i = 1; i <= 3; ++i) {
    for (std::size_t k = 0; k < 6; ++k) EXPECT_LT(Radix64Index(lines[i][k]), 64u) << i << ":" << k;
  }
  EXPECT_EQ(Decrypt(armored), "Hello");
}

TEST_F(Commands, RoundTripsAroundEveryBoundary) {
  std::vector<std::string> texts;
  for (std::size_t length : {1, 15, 16, 17, 31, 32, 33, 431, 432, 9999, 10000}) {
    std::string text(length, ' ');
    for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>('!' + (i * 7) % 90);
    texts.push_back(text);
  }
  texts.push_back("line one\r\nline two\r\n\r\n\tindented\r\n");
  texts.push_back("\r\n");
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    auto bytes = test::PseudoRandomBytes(seed * 97, seed);
    for (auto& b : bytes) b = b == 0 ? 1 : b;  // a box's text holds no NUL
    texts.emplace_back(bytes.begin(), bytes.end());
  }
  for (const auto& text : texts) {
    dialog_.ResetChanges();
    const std::string armored = Encrypt(text);
    ASSERT_EQ(armored.rfind(ArmorRuleLine, 0), 0u) << text.size();
    EXPECT_EQ(dialog_.Changes(ID_ENCRYPTED_TEXT), 1);
    EXPECT_EQ(dialog_.TotalChanges(), 1) << "only the result box changes";
    EXPECT_EQ(dialog_.Text(ID_PLAIN_TEXT), text);
    EXPECT_EQ(dialog_.Text(ID_PASSWORD), TESSARINE_SAMPLE_PASSWORD);
    EXPECT_EQ(dialog_.Text(ID_PASSCODE), TESSARINE_SAMPLE_PASSCODE);

    dialog_.ResetChanges();
    EXPECT_EQ(Decrypt(armored), text) << "length " << text.size();
    EXPECT_EQ(dialog_.TotalChanges(), 1);
    EXPECT_EQ(dialog_.Text(ID_ENCRYPTED_TEXT), armored);
  }
}

TEST_F(Commands, TheLongestTextMakesTheLongestArmoredText) {
  const std::string armored = Encrypt(std::string(10000, 'L'));
  // 631 rows: a body of 13836 characters, framed.
  EXPECT_EQ(armored.size(), 14006u);
  EXPECT_EQ(Decrypt(armored), std::string(10000, 'L'));
}

TEST_F(Commands, SameTextTwiceGivesTwoDifferentArmoredTexts) {
  EXPECT_NE(Encrypt("twice"), Encrypt("twice"));
}

TEST_F(Commands, RandomSourceFailuresShowTheirTextAlone) {
  const struct {
    test::FakeRandomScript script;
    const char* message;
  } cases[] = {
      {{{RandomAcquireResult::BadKeyset, RandomAcquireResult::Failed}, 0, false, {}}, RandomOpenFailureText},
      {{{}, 700, false, {}}, RandomDrawFailureText},
  };
  for (const auto& c : cases) {
    test::ScopedFakeRandom random(c.script);
    dialog_.Type(ID_PLAIN_TEXT, "never sealed");
    dialog_.Type(ID_ENCRYPTED_TEXT, "old");
    dialog_.ResetChanges();
    EXPECT_EQ(RunEncryptCommand(dialog_), CommandResult::RandomSourceFailed);
    EXPECT_EQ(dialog_.Text(ID_ENCRYPTED_TEXT), c.message);
    EXPECT_EQ(dialog_.TotalChanges(), 1);
  }
}

TEST_F(Commands, DecryptFailuresShowTheirMessageAndNoText) {
  const std::string armored = Encrypt("a secret that must not leak");
  std::string altered = armored;
  const std::size_t first = 73 + 10;  // a character of the first body line
  altered[first] = Radix64Alphabet[(Radix64Index(altered[first]) + 1) % 64];
  const std::string lengthNotMultiple = armored.substr(0, 73 + 74 + 74 + 16) + ArmorTrailer + ArmorNameLine;  // 120 bytes

  EXPECT_EQ(Decrypt(altered, CommandResult::Altered), PasswordLayerAlteredText);
  EXPECT_EQ(Decrypt(lengthNotMultiple, CommandResult::Altered), PasswordLayerAlteredText);
  EXPECT_EQ(Decrypt("no armor here at all... ---", CommandResult::TooShort), PasswordLayerTooShortText);
  dialog_.Type(ID_PASSCODE, "HJKN");
  EXPECT_EQ(Decrypt(armored, CommandResult::Altered), PasswordLayerAlteredText);
  dialog_.Type(ID_PASSCODE, TESSARINE_SAMPLE_PASSCODE);
  dialog_.Type(ID_PASSWORD, "%^& (tEa7, k1Ng) &^&");
  EXPECT_EQ(Decrypt(armored, CommandResult::Altered), PasswordLayerAlteredText);
}

TEST_F(Commands, APasteWithLfLineBreaksOpens) {
  const std::string armored = Encrypt("carried by mail");
  std::string lf;
  for (char c : armored) {
    if (c != '\r') lf += c;
  }
  // Without the CRs the rule line is 72 characters long and its last dash stands at
  // position 70, still before the stop position.
  EXPECT_EQ(Decrypt(lf), "carried by mail");
}

TEST_F(Commands, ALongerAuthenticatedTextFromAnotherSealerOpensWhole) {
  // The window seals at most 10000 bytes, but another sealer may send more; an
  // authenticated text is shown whole, never cut while success is reported.
  std::string text(15000, '.');
  for (std::size_t i = 0; i < text.size(); i += 5) text[i] = static_cast<char>('a' + i % 26);
  SealRandomValues values;
  std::memset(&values, 0x5c, sizeof values);
  test::OwnedBlockTable table;
  const std::uint32_t rows =
      SealPasswordLayerWithValues(text.c_str(), table, TESSARINE_SAMPLE_PASSWORD, values);
  ASSERT_EQ(rows, 944u);
  char keyString[40];
  ApplyPassCodeLayer(table, rows, TESSARINE_SAMPLE_PASSWORD, TESSARINE_SAMPLE_PASSCODE, keyString);
  const std::vector<std::uint8_t> bytes = test::JoinRows(table, rows);
  std::vector<char> armored(2 * bytes.size() + 1024);
  BuildArmoredText(bytes.data(), static_cast<std::uint32_t>(bytes.size()), armored.data(),
                   static_cast<std::uint32_t>(armored.size()), ArmorBodyLineLength);

  EXPECT_EQ(Decrypt(armored.data()), text);
}

// The order and sizes in which a command's memory comes and goes. Decrypt also reads
// the paste whole into a copy of its own (pasteCopy bytes), allocated after the block
// table and released, wiped, before anything else.
void ExpectCommandMemory(const test::HeapRecorder& heap, const std::vector<std::size_t>& bufferSizes,
                         std::size_t pasteCopy = 0) {
  const auto& allocations = heap.Allocations();
  const auto& releases = heap.Releases();
  const std::size_t copies = pasteCopy != 0 ? 1 : 0;
  ASSERT_EQ(allocations.size(), 5 + 1 + BlockTableRows + copies);
  ASSERT_EQ(releases.size(), allocations.size());
  if (copies != 0) {
    EXPECT_EQ(allocations.back().size, pasteCopy);
    EXPECT_EQ(releases[0].block, allocations.back().block) << "the paste's copy goes first";
    EXPECT_TRUE(releases[0].wiped);
  }
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(allocations[i].size, bufferSizes[i]) << "buffer " << i;
    EXPECT_EQ(releases[copies + i].block, allocations[i].block) << "buffers are released in allocation order";
    EXPECT_TRUE(releases[copies + i].wiped);
  }
  EXPECT_EQ(allocations[5].size, RowArraySize);
  for (std::size_t row = 0; row < BlockTableRows; ++row) {
    EXPECT_EQ(releases[copies + 5 + row].block, allocations[6 + row].block) << "row " << row;
    EXPECT_EQ(releases[copies + 5 + row].size, BlockRowSize);
  }
  EXPECT_EQ(releases.back().block, allocations[5].block) << "the array of rows goes last";
  EXPECT_FALSE(releases.back().wiped);
  EXPECT_TRUE(heap.EveryWipedReleaseHoldsOnlyF());
}

TEST_F(Commands, EveryRoadWipesAndReleasesEverythingInOrder) {
  const std::vector<std::size_t> encryptSizes = {10016, 30048, 40, 16, 40};
  const std::vector<std::size_t> decryptSizes = {30048, 30048, 40, 16, 40};
  const std::string armored = Encrypt("Hello");
  std::string altered = armored;
  altered[80] = Radix64Alphabet[(Radix64Index(altered[80]) + 1) % 64];
  {
    SCOPED_TRACE("encrypt");
    test::HeapRecorder heap;
    Encrypt("Hello");
    ExpectCommandMemory(heap, encryptSizes);
  }
  {
    SCOPED_TRACE("encrypt, random source fails");
    test::ScopedFakeRandom random({{}, 5, false, {}});
    test::HeapRecorder heap;
    dialog_.Type(ID_PLAIN_TEXT, "Hello");
    EXPECT_EQ(RunEncryptCommand(dialog_), CommandResult::RandomSourceFailed);
    ExpectCommandMemory(heap, encryptSizes);
  }
  const struct {
    const char* what;
    std::string paste;
    CommandResult result;
  } decrypts[] = {
      {"decrypt", armored, CommandResult::Done},
      {"decrypt, too short", "xyz", CommandResult::TooShort},
      {"decrypt, altered", altered, CommandResult::Altered},
  };
  for (const auto& d : decrypts) {
    SCOPED_TRACE(d.what);
    test::HeapRecorder heap;
    Decrypt(d.paste, d.result);
    ExpectCommandMemory(heap, decryptSizes, d.paste.size() + 1);
  }
}

TEST_F(Commands, ARejectedInputAllocatesNothing) {
  test::HeapRecorder heap;
  dialog_.Type(ID_PLAIN_TEXT, "");
  EXPECT_EQ(RunEncryptCommand(dialog_), CommandResult::InputRejected);
  dialog_.Type(ID_ENCRYPTED_TEXT, "");
  EXPECT_EQ(RunDecryptCommand(dialog_), CommandResult::InputRejected);
  EXPECT_EQ(heap.AllocationAttempts(), 0u);
}

TEST_F(Commands, EachFailedAllocationReleasesWhatWasAllocatedAndSaysSo) {
  const std::string armored = Encrypt("Hello");
  const std::size_t allocations = 5 + 1 + BlockTableRows;
  for (int command = 0; command < 2; ++command) {
    const int resultBox = command == 0 ? ID_ENCRYPTED_TEXT : ID_PLAIN_TEXT;
    // Decrypt's last allocation is its copy of the paste.
    for (std::size_t failing = 1; failing <= allocations + static_cast<std::size_t>(command); ++failing) {
      dialog_.Type(ID_PLAIN_TEXT, "Hello");
      dialog_.Type(ID_ENCRYPTED_TEXT, armored);
      dialog_.ResetChanges();
      test::HeapRecorder heap;
      heap.FailAllocation(failing);
      const CommandResult result = command == 0 ? RunEncryptCommand(dialog_) : RunDecryptCommand(dialog_);
      ASSERT_EQ(result, CommandResult::OutOfMemory) << command << " " << failing;
      ASSERT_EQ(dialog_.Text(resultBox), CommandOutOfMemoryText);
      ASSERT_EQ(dialog_.TotalChanges(), 1);
      ASSERT_TRUE(heap.EverythingReleased()) << command << " " << failing;
      ASSERT_TRUE(heap.EveryWipedReleaseHoldsOnlyF()) << command << " " << failing;
      ASSERT_EQ(heap.AllocationAttempts(), failing) << "nothing is allocated after the failure";
    }
  }
}

}  // namespace
}  // namespace tessarine
