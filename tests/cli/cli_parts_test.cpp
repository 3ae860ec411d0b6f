// The secret text buffer and the in-memory boxes of the command-line companion.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "cli/cli_dialog.h"
#include "cli/secret_text.h"
#include "resources/control_ids.h"
#include "tests/support/heap_recorder.h"

namespace tessarine::cli {
namespace {

// Checks the secret text buffer and the dialog's boxes in memory, with a heap recorder where
// blocks or failed allocations matter. Here 40 appends of 29 bytes make 1160 and force the buffer
// to move. The inner scope ends before the counts are read, so the last block, which the
// destructor lets go of, is among them.
TEST(SecretText, EveryBlockItLetsGoOfIsOverwrittenFirst) {
  test::HeapRecorder heap;
  {
    SecretText text;
    const std::string secret = "correct horse battery staple ";
    for (int round = 0; round < 40; ++round) {  // grows through several blocks
      ASSERT_TRUE(text.Append(secret.data(), secret.size()));
    }
    EXPECT_EQ(text.Size(), 40 * secret.size());
    EXPECT_EQ(std::strlen(text.Data()), text.Size());
  }
  EXPECT_GE(heap.Releases().size(), 3u);
  EXPECT_TRUE(heap.EverythingReleased());
  EXPECT_TRUE(heap.EveryWipedReleaseHoldsOnlyF());
  for (const auto& release : heap.Releases()) EXPECT_TRUE(release.wiped);
}

// The pointer taken before Truncate is read again after it and after Clear, so both have to
// overwrite the bytes in place and keep the block. Index 8 is the dropped CR.
TEST(SecretText, TruncateOverwritesTheDroppedBytes) {
  SecretText text;
  ASSERT_TRUE(text.Assign("password\r", 9));
  const char* data = text.Data();
  text.Truncate(8);
  EXPECT_EQ(std::string(text.Data()), "password");
  EXPECT_EQ(data[8], '\0');
  text.Clear();
  EXPECT_EQ(text.Size(), 0u);
  for (int index = 0; index < 9; ++index) EXPECT_EQ(data[index], '\0') << index;
}

// The failure is armed after the first Assign, so it strikes the growth and not the block that
// holds "kept".
TEST(SecretText, FailedGrowthKeepsTheContent) {
  SecretText text;
  ASSERT_TRUE(text.Assign("kept", 4));
  test::HeapRecorder heap;
  heap.FailAllocation(1);
  const std::string big(1000, 'x');
  EXPECT_FALSE(text.Append(big.data(), big.size()));
  EXPECT_EQ(std::string(text.Data(), text.Size()), "kept");
}

TEST(SecretText, Equals) {
  SecretText a, b, c, empty;
  ASSERT_TRUE(a.Assign("abcd", 4));
  ASSERT_TRUE(b.Assign("abcd", 4));
  ASSERT_TRUE(c.Assign("abce", 4));
  EXPECT_TRUE(a.Equals(b));
  EXPECT_FALSE(a.Equals(c));
  EXPECT_FALSE(a.Equals(empty));
  EXPECT_TRUE(empty.Equals(SecretText()));
}

// CR and LF count one byte each: 4 + 2 + 4 = 10. The limit given to ReadText includes the closing
// NUL, so 5 yields the 4 bytes of "line" and leaves buffer[5] as it was.
TEST(CliDialog, BoxesHonourTheReadLimitAndCountBytes) {
  CliDialog dialog;
  ASSERT_TRUE(dialog.Box(ID_PLAIN_TEXT)->Assign("line\r\nnext", 10));
  EXPECT_EQ(dialog.TextLength(ID_PLAIN_TEXT), 10u);
  char buffer[8];
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(dialog.ReadText(ID_PLAIN_TEXT, buffer, 5), 4u);
  EXPECT_STREQ(buffer, "line");
  EXPECT_EQ(buffer[5], '#');
  EXPECT_EQ(dialog.ReadText(ID_PLAIN_TEXT, buffer, 0), 0u);
  EXPECT_EQ(dialog.ReadText(ID_PASSWORD, buffer, sizeof buffer), 0u);
  EXPECT_STREQ(buffer, "");
}

// An id without a box has its replacement dropped, and that does not count as one that was lost.
TEST(CliDialog, ReplaceTextChangesOnlyItsBox) {
  CliDialog dialog;
  ASSERT_TRUE(dialog.Box(ID_ENCRYPTED_TEXT)->Assign("pasted", 6));
  dialog.ReplaceText(ID_PLAIN_TEXT, "result");
  dialog.ReplaceText(ID_ENCRYPT_BUTTON, "ignored");
  EXPECT_STREQ(dialog.Box(ID_PLAIN_TEXT)->Data(), "result");
  EXPECT_STREQ(dialog.Box(ID_ENCRYPTED_TEXT)->Data(), "pasted");
  EXPECT_EQ(dialog.Box(ID_ENCRYPT_BUTTON), nullptr);
  EXPECT_EQ(dialog.TextLength(ID_ENCRYPT_BUTTON), 0u);
  EXPECT_TRUE(dialog.EveryReplacementKept());
}

// The failed replacement leaves the box empty, so the flag is what tells it from an empty result.
TEST(CliDialog, AReplacementThatCannotBeStoredIsReported) {
  CliDialog dialog;
  test::HeapRecorder heap;
  heap.FailAllocation(1);
  dialog.ReplaceText(ID_PLAIN_TEXT, "result");
  EXPECT_FALSE(dialog.EveryReplacementKept());
  EXPECT_EQ(dialog.TextLength(ID_PLAIN_TEXT), 0u);
}

}  // namespace
}  // namespace tessarine::cli
