// Moving joined bytes in and out of a block table, and a table that releases itself.
#pragma once

#include <cstdint>
#include <vector>

#include "envelope/block_table.h"

namespace tessarine::test {

// Owns a freshly created table and wipes and releases it at the end of the scope.
class OwnedBlockTable {
 public:
  OwnedBlockTable() : table_(BlockTableCreate()) {}
  ~OwnedBlockTable() { BlockTableWipeAndFree(table_); }
  OwnedBlockTable(const OwnedBlockTable&) = delete;
  OwnedBlockTable& operator=(const OwnedBlockTable&) = delete;
  BlockTable get() const { return table_; }
  operator BlockTable() const { return table_; }

 private:
  BlockTable table_;
};

// Rows 0.. take 16 bytes each of joined (whose length is a multiple of 16); returns the row count.
std::uint32_t LoadRows(BlockTable table, const std::vector<std::uint8_t>& joined);

// The blocks of rows 0..rowCount-1, joined.
std::vector<std::uint8_t> JoinRows(BlockTable table, std::uint32_t rowCount);

}  // namespace tessarine::test
