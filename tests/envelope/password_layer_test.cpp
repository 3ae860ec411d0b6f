#include "envelope/password_layer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "crypto/sha256.h"
#include "tests/support/block_rows.h"
#include "tests/support/fake_random.h"
#include "tests/support/test_support.h"

namespace tessarine {
namespace {

constexpr char Password[] = "correct horse battery";

SealRandomValues FixedValues(std::uint8_t seed) {
  SealRandomValues values;
  auto* bytes = reinterpret_cast<std::uint8_t*>(&values);
  for (std::size_t i = 0; i < sizeof values; ++i) bytes[i] = static_cast<std::uint8_t>(seed + 7 * i);
  return values;
}

std::string Open(BlockTable table, std::uint32_t rows, const char* password, int* result,
                 std::uint32_t capacity = 30047) {
  std::vector<char> output(capacity + 1, 'x');
  *result = OpenPasswordLayer(table, output.data(), password, rows, capacity);
  return std::string(output.data());
}

// Every program links this library: its derivation is the 8192 steps, never the
// fuzzing build's shortcut.
TEST(DerivePasswordKey, TakesExactly8192StepsOfSha256) {
  EXPECT_EQ(PasswordKeyIterations, 8192u);
  const std::uint8_t headerIv[16] = {0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87,
                                     0x88, 0x89, 0x8a, 0x8b, 0x8c, 0x8d, 0x8e, 0x8f};
  const char* password = "quiet lantern 42";
  std::uint8_t x[32] = {};
  std::memcpy(x, headerIv, sizeof headerIv);
  std::uint8_t after8191[32] = {};
  for (int step = 1; step <= 8192; ++step) {
    Sha256Context context;
    Sha256Start(context);
    Sha256Update(context, x, sizeof x);
    Sha256Update(context, reinterpret_cast<const std::uint8_t*>(password), std::strlen(password));
    Sha256Finish(context, x);
    if (step == 8191) std::memcpy(after8191, x, sizeof x);
  }
  std::uint8_t key[32];
  DerivePasswordKey(headerIv, password, key);
  EXPECT_TRUE(test::BytesEqual(key, x, sizeof key));
  EXPECT_FALSE(std::memcmp(key, after8191, sizeof key) == 0);
}

TEST(ReadTextChunk, MovesItsCallersCursorThroughTheText) {
  const char text[] = "abcdefghij";
  char chunk[8];
  std::uint32_t cursor = 0;
  EXPECT_EQ(ReadTextChunk(text, &cursor, chunk, 0), 0u);
  EXPECT_STREQ(chunk, "");
  EXPECT_EQ(ReadTextChunk(text, &cursor, chunk, 4), 4u);
  EXPECT_STREQ(chunk, "abcd");
  std::uint32_t other = 0;
  EXPECT_EQ(ReadTextChunk(text, &other, chunk, 3), 3u) << "another cursor starts at its own place";
  EXPECT_STREQ(chunk, "abc");
  EXPECT_EQ(ReadTextChunk(text, &cursor, chunk, 4), 4u);
  EXPECT_STREQ(chunk, "efgh");
  EXPECT_EQ(ReadTextChunk(text, &cursor, chunk, 4), 2u);
  EXPECT_STREQ(chunk, "ij");
  EXPECT_EQ(ReadTextChunk(text, &cursor, chunk, 4), 0u);
  EXPECT_EQ(cursor, 10u);
}

TEST(SealPasswordLayer, RowCountIsSixPlusTheBodyBlocks) {
  const struct {
    std::size_t length;
    std::uint32_t rows;
  } cases[] = {{1, 7}, {15, 7}, {16, 7}, {17, 8}, {32, 8}, {33, 9}, {9999, 631}, {10000, 631}};
  for (const auto& c : cases) {
    test::OwnedBlockTable table;
    const std::string text(c.length, 'q');
    EXPECT_EQ(SealPasswordLayerWithValues(text.c_str(), table, Password, FixedValues(1)), c.rows) << c.length;
    EXPECT_EQ(table.get()[c.rows][0], 0x20) << "row " << c.rows << " is untouched";
  }
}

TEST(SealPasswordLayer, FixedValuesSealTheSameRowsEveryTime) {
  test::OwnedBlockTable first, second;
  const std::uint32_t rows = SealPasswordLayerWithValues("same text", first, Password, FixedValues(9));
  ASSERT_EQ(SealPasswordLayerWithValues("same text", second, Password, FixedValues(9)), rows);
  EXPECT_TRUE(test::BytesEqual(test::JoinRows(first, rows), test::JoinRows(second, rows)));
}

TEST(SealPasswordLayer, FreshRandomValuesChangeEveryRow) {
  test::OwnedBlockTable first, second;
  char text1[32] = "the same text, twice";
  char text2[32] = "the same text, twice";
  const std::uint32_t rows = SealPasswordLayer(text1, first, Password);
  ASSERT_EQ(rows, 8u);
  ASSERT_EQ(SealPasswordLayer(text2, second, Password), rows);
  for (std::uint32_t row = 0; row < rows; ++row) {
    EXPECT_NE(std::memcmp(first.get()[row], second.get()[row], BlockSize), 0) << "row " << row;
  }
}

TEST(SealPasswordLayer, RandomSourceFailuresLeaveEveryRowUntouched) {
  const struct {
    const char* what;
    test::FakeRandomScript script;
    const char* message;
    int releases;
  } cases[] = {
      {"no provider", {{RandomAcquireResult::Failed}, 0, false, {}}, RandomOpenFailureText, 0},
      {"first draw fails", {{}, 1, false, {}}, RandomDrawFailureText, 1},
      {"a draw in the fourth value fails", {{}, 3 * 256 + 17, false, {}}, RandomDrawFailureText, 1},
  };
  for (const auto& c : cases) {
    test::ScopedFakeRandom random(c.script);
    test::OwnedBlockTable table;
    char textBuffer[10016] = "a text that must not be sealed";
    EXPECT_EQ(SealPasswordLayer(textBuffer, table, Password), 0u) << c.what;
    EXPECT_STREQ(textBuffer, c.message) << c.what;
    EXPECT_EQ(random.Calls().releases, c.releases) << c.what;
    for (std::uint32_t row = 0; row < 8; ++row) {
      for (std::size_t i = 0; i < 32; ++i) ASSERT_EQ(table.get()[row][i], 0x20) << c.what << " row " << row;
    }
  }
}

TEST(OpenPasswordLayer, FewerThanSevenRowsAreTooShort) {
  test::OwnedBlockTable table;
  const std::uint32_t rows = SealPasswordLayerWithValues("hello", table, Password, FixedValues(3));
  ASSERT_EQ(rows, 7u);
  for (std::uint32_t count = 0; count < 7; ++count) {
    int result = 0;
    EXPECT_EQ(Open(table, count, Password, &result), PasswordLayerTooShortText) << count;
    EXPECT_EQ(result, -1) << count;
  }
  int result = 1;
  EXPECT_EQ(Open(table, 7, Password, &result), "hello");
  EXPECT_EQ(result, 0);
}

TEST(OpenPasswordLayer, AWrongPasswordIsReportedAsAltered) {
  test::OwnedBlockTable table;
  const std::uint32_t rows = SealPasswordLayerWithValues("secret words", table, Password, FixedValues(4));
  int result = 0;
  EXPECT_EQ(Open(table, rows, "correct horse batterz", &result), PasswordLayerAlteredText);
  EXPECT_EQ(result, -1);
}

TEST(OpenPasswordLayer, TextsLongerThanTheOldCapacityComeBackWhole) {
  // Nothing that the window seals is this long, but an authenticated text must never
  // be cut while success is reported.
  std::string text(12000, 'z');
  for (std::size_t i = 0; i < text.size(); i += 7) text[i] = static_cast<char>('a' + i % 26);
  test::OwnedBlockTable table;
  const std::uint32_t rows = SealPasswordLayerWithValues(text.c_str(), table, Password, FixedValues(5));
  int result = 1;
  EXPECT_EQ(Open(table, rows, Password, &result), text);
  EXPECT_EQ(result, 0);
}

TEST(OpenPasswordLayer, AppendThatDoesNotFitEmptiesTheOutputAndGoesOn) {
  // 5 full blocks into a capacity of 40: blocks 1 and 2 fit (32 bytes + NUL), block 3
  // would pass 40 and empties the output, blocks 4 and 5 start it afresh.
  const std::string text = "AAAAAAAAAAAAAAAABBBBBBBBBBBBBBBBCCCCCCCCCCCCCCCCDDDDDDDDDDDDDDDDEEEEEEEEEEEEEEEE";
  test::OwnedBlockTable table;
  const std::uint32_t rows = SealPasswordLayerWithValues(text.c_str(), table, Password, FixedValues(6));
  int result = 1;
  EXPECT_EQ(Open(table, rows, Password, &result, 40), "DDDDDDDDDDDDDDDDEEEEEEEEEEEEEEEE");
  EXPECT_EQ(result, 0);
}

TEST(OpenPasswordLayer, OnFailureNothingOfTheTextStaysInTheOutput) {
  const std::string text(500, '~');
  test::OwnedBlockTable table;
  const std::uint32_t rows = SealPasswordLayerWithValues(text.c_str(), table, Password, FixedValues(7));
  table.get()[rows - 1][5] ^= 1;
  std::vector<char> output(30048, 'x');
  EXPECT_EQ(OpenPasswordLayer(table, output.data(), Password, rows, 30047), -1);
  EXPECT_STREQ(output.data(), PasswordLayerAlteredText);
  EXPECT_EQ(std::count(output.begin(), output.end(), '~'), 0);
}

}  // namespace
}  // namespace tessarine
