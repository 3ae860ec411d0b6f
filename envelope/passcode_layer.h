// The PassCode layer: every row's block encrypted again, in place, with the compact
// AES-256 engine under a key that starts as SHA-256 of the reversed key string
// (PassCode, Password, PassCode) and takes each row's outer block into one half.
// Row i is encrypted 1 + (i odd) + 2 (i mod 3 != 0) + 3 (i mod 5 != 0) times.
#pragma once

#include <cstdint>

#include "envelope/block_table.h"

namespace tessarine {

inline constexpr std::uint32_t PassCodeKeyStringSize = 40;
inline constexpr std::uint32_t PassCodeKeyStringCapacity = 39;

// Passes of row index.
std::uint32_t PassCodePassCount(std::uint32_t row);

// Builds the key string in keyString (40 bytes, caller-owned and caller-wiped) and
// its SHA-256 digest in passCodeKey.
void BuildPassCodeKey(const char* password, const char* passCode, char* keyString, std::uint8_t passCodeKey[32]);

// Re-encrypts, respectively restores, rows 0..rowCount-1 in place. Neither can fail;
// a wrong PassCode or Password is found by the password layer afterwards.
void ApplyPassCodeLayer(BlockTable table, std::uint32_t rowCount, const char* password, const char* passCode,
                        char* keyString);
void RemovePassCodeLayer(BlockTable table, std::uint32_t rowCount, const char* password, const char* passCode,
                         char* keyString);

}  // namespace tessarine
