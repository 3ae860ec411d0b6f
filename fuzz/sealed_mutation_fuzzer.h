// The input layout of the sealed-then-mutated target, shared with the program that
// writes its seed corpus.
//
// Bytes 0-1: the text length, big-endian, taken modulo 10000, plus 1. Then the text
// (a NUL in it becomes a space: a box holds none). Then edits of 4 bytes each, at
// most MaximumEdits: the operation (byte 0 modulo 4), the position (bytes 1-2,
// big-endian, modulo the armored text's length, plus 1 for an insertion) and a
// character (byte 3).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tessarine::fuzz {

enum class EditOperation : std::uint8_t { Replace = 0, Insert = 1, Delete = 2, InsertLineBreak = 3 };

inline constexpr std::size_t EditSize = 4;
inline constexpr std::size_t MaximumEdits = 64;

// Applies one edit to the armored text.
inline void ApplyEdit(std::string& armored, const std::uint8_t* edit) {
  const auto operation = static_cast<EditOperation>(edit[0] % 4);
  const std::size_t position = static_cast<std::size_t>(edit[1]) << 8 | edit[2];
  const char ch = static_cast<char>(edit[3]);
  switch (operation) {
    case EditOperation::Replace:
      if (!armored.empty()) armored[position % armored.size()] = ch;
      break;
    case EditOperation::Insert:
      armored.insert(position % (armored.size() + 1), 1, ch);
      break;
    case EditOperation::Delete:
      if (!armored.empty()) armored.erase(position % armored.size(), 1);
      break;
    case EditOperation::InsertLineBreak:
      armored.insert(position % (armored.size() + 1), "\r\n");
      break;
  }
}

}  // namespace tessarine::fuzz
