/*
 * Copies whole blocks between one contiguous byte vector and the rows of a block table, row i
 * matching byte offset i * BlockSize.
 */
#include "tests/support/block_rows.h"

#include <cstring>

#include <gtest/gtest.h>

namespace tessarine::test {

std::uint32_t LoadRows(BlockTable table, const std::vector<std::uint8_t>& joined) {
  // The expectation only records a failure; the division then drops a partial last block.
  EXPECT_EQ(joined.size() % BlockSize, 0u);
  const auto rows = static_cast<std::uint32_t>(joined.size() / BlockSize);
  for (std::uint32_t row = 0; row < rows; ++row) {
    std::memcpy(table[row], joined.data() + row * BlockSize, BlockSize);
  }
  return rows;
}

std::vector<std::uint8_t> JoinRows(BlockTable table, std::uint32_t rowCount) {
  std::vector<std::uint8_t> joined(rowCount * BlockSize);
  for (std::uint32_t row = 0; row < rowCount; ++row) {
    std::memcpy(joined.data() + row * BlockSize, table[row], BlockSize);
  }
  return joined;
}

}  // namespace tessarine::test
