// SHA-256 (FIPS 180-4) over whole bytes, streaming, on a context the caller owns.
#pragma once

#include <cstdint>

namespace tessarine {

inline constexpr std::uint32_t Sha256BlockSize = 64;
inline constexpr std::uint32_t Sha256DigestSize = 32;

struct Sha256Context {
  std::uint32_t total[2];   // bytes absorbed since Sha256Start: word 0 low, word 1 high
  std::uint32_t state[8];   // intermediate hash value H0..H7
  std::uint8_t buffer[64];  // the bytes of the current, incomplete block
};

// 0x80 followed by 63 zero bytes; finishing takes its padding from the start of it.
extern const std::uint8_t Sha256Padding[64];

// Sets the byte count to 0 and the state to the initial hash value.
void Sha256Start(Sha256Context& context);

// Absorbs length bytes of input. Whole blocks are compressed where they stand in the
// input, without a copy. A length of 0 reads nothing (input may then be nullptr).
void Sha256Update(Sha256Context& context, const std::uint8_t* input, std::uint32_t length);

// Pads, compresses the last block or blocks and writes the 32-byte digest. The context
// is spent afterwards and is not cleared; callers holding secrets wipe it themselves.
void Sha256Finish(Sha256Context& context, std::uint8_t digest[32]);

// One compression of a 64-byte block into the state (straight-line, no round loop).
void Sha256Compress(Sha256Context& context, const std::uint8_t block[64]);

}  // namespace tessarine
