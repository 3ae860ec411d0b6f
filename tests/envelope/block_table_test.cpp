/*
 * Checks the life of a block table: the fill it starts with, the order in which its memory is
 * released, and the clean-up when one allocation fails midway. Two of the tests watch the heap
 * through a HeapRecorder, which has to exist before BlockTableCreate runs for the allocations to
 * be recorded.
 */
#include "envelope/block_table.h"

#include <gtest/gtest.h>

#include "tests/support/heap_recorder.h"

namespace tessarine {
namespace {

TEST(BlockTable, EveryRowStartsAsSpacesAndANul) {
  BlockTable table = BlockTableCreate();
  ASSERT_NE(table, nullptr);
  for (std::uint32_t row = 0; row < BlockTableRows; ++row) {
    for (std::size_t i = 0; i < 32; ++i) ASSERT_EQ(table[row][i], 0x20) << "row " << row << " byte " << i;
    ASSERT_EQ(table[row][32], 0) << "row " << row;
  }
  BlockTableWipeAndFree(table);
}

TEST(BlockTable, RowsAreWipedAndReleasedInOrderThenTheArrayAsItIs) {
  test::HeapRecorder recorder;
  BlockTable table = BlockTableCreate();
  ASSERT_NE(table, nullptr);
  const void* array = table;
  // The row addresses are copied out now because the table can't be read any more once it is
  // released.
  std::vector<const void*> rows(table, table + BlockTableRows);
  BlockTableWipeAndFree(table);

  const auto& releases = recorder.Releases();
  ASSERT_EQ(releases.size(), BlockTableRows + 1);
  for (std::uint32_t row = 0; row < BlockTableRows; ++row) {
    EXPECT_EQ(releases[row].block, rows[row]) << row;
    EXPECT_EQ(releases[row].size, BlockRowSize);
  }
  EXPECT_EQ(releases.back().block, array);
  EXPECT_FALSE(releases.back().wiped) << "the array of references is released without a wipe";
  EXPECT_TRUE(recorder.EveryWipedReleaseHoldsOnlyF());
  ASSERT_EQ(recorder.Allocations().size(), BlockTableRows + 1);
  EXPECT_EQ(recorder.Allocations().front().block, array) << "the array comes first";
}

TEST(BlockTable, AFailedAllocationReleasesEverythingAndGivesNoTable) {
  // Allocation 1 is the array and 2 the first row, so BlockTableRows + 1 is the last row: nothing
  // built, an array alone, a partly filled table, and one row missing.
  for (std::size_t failing : {std::size_t{1}, std::size_t{2}, std::size_t{900}, std::size_t{BlockTableRows + 1}}) {
    test::HeapRecorder recorder;
    recorder.FailAllocation(failing);
    EXPECT_EQ(BlockTableCreate(), nullptr) << failing;
    EXPECT_TRUE(recorder.EverythingReleased()) << failing;
    EXPECT_TRUE(recorder.EveryWipedReleaseHoldsOnlyF()) << failing;
  }
}

}  // namespace
}  // namespace tessarine
