/*
 * Pins down the outer layer, keyed by Password and PassCode together: how many passes a row gets,
 * which bytes may change, and how far damage to one row spreads on removal. Rows are loaded into a
 * table, the layer is applied in place, and removal with the same credentials and row count has to
 * bring the loaded blocks back.
 */
#include "envelope/passcode_layer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "envelope/password_layer.h"
#include "tests/support/block_rows.h"
#include "tests/support/test_support.h"

namespace tessarine {
namespace {

constexpr char Password[] = "%^& (tEa7, k1Ng) &^%";
constexpr char PassCode[] = "HJKM";

TEST(PassCodeLayer, PassCountsFollowTheRowIndexWithPeriodThirty) {
  // Pass counts of rows 0 to 29 as the format defines them.
  const std::uint32_t expected[30] = {1, 7, 6, 5, 6, 4, 4, 7, 6, 5, 3, 7, 4, 7, 6,
                                      2, 6, 7, 4, 7, 3, 5, 6, 7, 4, 4, 6, 5, 6, 7};
  std::uint32_t total = 0;
  for (std::uint32_t row = 0; row < 30; ++row) {
    EXPECT_EQ(PassCodePassCount(row), expected[row]) << row;
    EXPECT_EQ(PassCodePassCount(row + 30), expected[row]) << row + 30;
    // 1860 is 62 * 30, so this checks that the period still holds far down the table.
    EXPECT_EQ(PassCodePassCount(row + 1860), expected[row]) << row + 1860;
    total += PassCodePassCount(row);
  }
  EXPECT_EQ(total, 157u);
}

TEST(PassCodeLayer, TouchesOnlyTheBlocksOfTheRowsInUse) {
  test::OwnedBlockTable table;
  const auto message = test::PseudoRandomBytes(9 * BlockSize, 11);
  const std::uint32_t rows = test::LoadRows(table, message);
  std::vector<std::vector<std::uint8_t>> before;
  // Three rows beyond the nine in use are saved too, to catch a write past the row count. The 33
  // bytes are the 32 of the row and its NUL.
  for (std::uint32_t row = 0; row < rows + 3; ++row) before.emplace_back(table.get()[row], table.get()[row] + 33);

  char keyString[PassCodeKeyStringSize] = {};
  for (int direction = 0; direction < 2; ++direction) {
    if (direction == 0) {
      ApplyPassCodeLayer(table, rows, Password, PassCode, keyString);
    } else {
      RemovePassCodeLayer(table, rows, Password, PassCode, keyString);
    }
    for (std::uint32_t row = 0; row < rows + 3; ++row) {
      const std::vector<std::uint8_t> now(table.get()[row], table.get()[row] + 33);
      // In a row in use only the first BlockSize bytes may differ, so the comparison starts behind
      // them; an unused row is compared from byte 0.
      const std::size_t from = row < rows ? BlockSize : 0;
      EXPECT_TRUE(std::equal(now.begin() + from, now.end(), before[row].begin() + from))
          << "direction " << direction << " row " << row;
    }
  }
  EXPECT_TRUE(test::BytesEqual(test::JoinRows(table, rows), message)) << "removal restores every block";
}

TEST(PassCodeLayer, RowCountZeroChangesNothingButStillBuildsTheKeyString) {
  test::OwnedBlockTable table;
  char keyString[PassCodeKeyStringSize] = {};
  ApplyPassCodeLayer(table, 0, "abcdefgh", "WXYZ", keyString);
  // The key string is the PassCode reversed, the password reversed, then the PassCode reversed
  // again: ZYXW, hgfedcba, ZYXW.
  EXPECT_STREQ(keyString, "ZYXWhgfedcbaZYXW");
  for (std::size_t i = 0; i < 32; ++i) EXPECT_EQ(table.get()[0][i], 0x20);
}

TEST(PassCodeLayer, AChangedOuterBlockDisturbsItsRowAndTheNextTwoOnly) {
  const std::uint32_t rows = 12;
  const auto message = test::PseudoRandomBytes(rows * BlockSize, 12);
  for (std::uint32_t changed = 0; changed < rows; ++changed) {
    test::OwnedBlockTable table;
    test::LoadRows(table, message);
    char keyString[PassCodeKeyStringSize] = {};
    ApplyPassCodeLayer(table, rows, Password, PassCode, keyString);
    table.get()[changed][7] ^= 0x10;
    RemovePassCodeLayer(table, rows, Password, PassCode, keyString);
    for (std::uint32_t row = 0; row < rows; ++row) {
      const bool same = std::memcmp(table.get()[row], message.data() + row * BlockSize, BlockSize) == 0;
      // A flip in row 5 spoils rows 5, 6 and 7, and row 8 comes back intact. Near the end the
      // range is cut off by the table: a flip in row 11 spoils that row alone.
      const bool disturbed = row >= changed && row <= changed + 2;
      EXPECT_EQ(same, !disturbed) << "changed row " << changed << ", row " << row;
    }
  }
}

}  // namespace
}  // namespace tessarine
