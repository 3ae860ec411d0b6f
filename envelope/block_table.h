// The table of 16-byte cipher blocks that carries one message between the stages
// of a command, one block per row.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tessarine {

inline constexpr std::uint32_t BlockTableRows = 1887;
inline constexpr std::size_t BlockRowSize = 33;   // block, 16 spaces, NUL
inline constexpr std::size_t BlockSize = 16;

using BlockRow = std::uint8_t*;
using BlockTable = BlockRow*;  // BlockTableRows row references

// A new table: the zero-filled array of references, then every row in ascending
// order, each filled with spaces and a NUL in byte 32. When an allocation fails,
// everything allocated so far is wiped and released and the result is nullptr.
BlockTable BlockTableCreate();

// Fills every row with 0x46 and releases it, in ascending order, then releases the
// array, which holds only references and is not overwritten. nullptr is ignored.
void BlockTableWipeAndFree(BlockTable table);

}  // namespace tessarine
