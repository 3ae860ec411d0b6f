// The chaining XOR of CBC on one 16-byte block.
#pragma once

#include <cstdint>
#include <cstring>

namespace tessarine {

// block ^= with, 16 bytes. Word by word, the width in which the AES engines read and
// write their blocks: a block that the cipher has just written is read back without
// waiting for its stores to reach the cache, which a 16-byte load across four 4-byte
// stores would have to. Words are in native order; the XOR does not care which.
namespace block_xor_detail {

inline std::uint32_t LoadWord(const std::uint8_t* bytes) {
  std::uint32_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

inline void StoreWord(std::uint8_t* bytes, std::uint32_t word) { std::memcpy(bytes, &word, sizeof word); }

}  // namespace block_xor_detail

// Written out rather than looped, so that the compiler keeps the four words apart
// instead of merging them into one 16-byte load.
inline void XorBlock(std::uint8_t* block, const std::uint8_t* with) {
  using block_xor_detail::LoadWord;
  using block_xor_detail::StoreWord;
  StoreWord(block, LoadWord(block) ^ LoadWord(with));
  StoreWord(block + 4, LoadWord(block + 4) ^ LoadWord(with + 4));
  StoreWord(block + 8, LoadWord(block + 8) ^ LoadWord(with + 8));
  StoreWord(block + 12, LoadWord(block + 12) ^ LoadWord(with + 12));
}

}  // namespace tessarine
