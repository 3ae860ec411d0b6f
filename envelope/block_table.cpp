#include "envelope/block_table.h"

#include <cstring>

#include "runtime/heap.h"

namespace tessarine {

namespace {

constexpr std::size_t BlockTableArraySize = BlockTableRows * sizeof(BlockRow);
constexpr std::uint8_t BlockRowFill = 0x20;

}  // namespace

BlockTable BlockTableCreate() {
  auto table = static_cast<BlockTable>(HeapAllocateZeroed(BlockTableArraySize));
  if (table == nullptr) {
    return nullptr;
  }
  for (std::uint32_t i = 0; i < BlockTableRows; ++i) {
    table[i] = static_cast<BlockRow>(HeapAllocateZeroed(BlockRowSize));
    if (table[i] == nullptr) {
      // The entries from i on are still zero, which BlockTableWipeAndFree skips.
      BlockTableWipeAndFree(table);
      return nullptr;
    }
    // A plain fill, which the compiler writes inline: spaces are no secret, and the
    // row is reachable through the table, so the stores cannot be dropped.
    std::memset(table[i], BlockRowFill, BlockRowSize);
    table[i][BlockRowSize - 1] = 0;
  }
  return table;
}

void BlockTableWipeAndFree(BlockTable table) {
  if (table == nullptr) {
    return;
  }
  for (std::uint32_t i = 0; i < BlockTableRows; ++i) {
    WipeAndFree(table[i], BlockRowSize);
  }
  HeapFree(table, BlockTableArraySize);
}

}  // namespace tessarine
