// Table-driven AES (FIPS-197) for 128-, 192- and 256-bit keys, one block at a time,
// with the equivalent inverse cipher of FIPS-197 section 5.3.5 for decryption.
//
// The portable engine uses 4 KB lookup tables indexed by secret data and is NOT
// constant-time: its memory access pattern depends on the key and the data. Where
// the processor has AES-NI the same names run on it instead (engine_choice.h), with
// the same results and the same context, and without tables.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tessarine {

struct AesContext {
  std::uint32_t encryptRoundKeys[64];  // the FIPS-197 key expansion w[0], w[1], ...
  std::uint32_t decryptRoundKeys[64];  // equivalent-inverse-cipher round keys, round key 0 first
  std::int32_t rounds;                 // 10, 12 or 14
};

extern const std::uint32_t AesForwardSbox[256];
extern const std::uint32_t AesForwardTables[4][256];
extern const std::uint32_t AesReverseSbox[256];
extern const std::uint32_t AesReverseTables[4][256];
extern const std::uint32_t AesRoundConstants[10];

// Fills the context for a key of keyBits (128, 192 or 256) bits and returns 0. Any
// other size returns 1 and leaves the context as it was. Every table is constant
// data: a key set-up writes nothing but the context.
int AesSetKey(AesContext& context, const std::uint8_t* key, std::int32_t keyBits);

// One block; output may be the same area as input.
void AesEncryptBlock(const AesContext& context, const std::uint8_t input[16], std::uint8_t output[16]);
void AesDecryptBlock(const AesContext& context, const std::uint8_t input[16], std::uint8_t output[16]);

// CBC (NIST SP 800-38A) over whole blocks: chain holds the chaining value on entry
// and the last ciphertext block on return, so one chain may be fed in several calls.
// output may be the same area as input, not a partly overlapping one.
void AesCbcEncrypt(const AesContext& context, std::uint8_t chain[16], const std::uint8_t* input,
                   std::uint8_t* output, std::size_t blocks);
void AesCbcDecrypt(const AesContext& context, std::uint8_t chain[16], const std::uint8_t* input,
                   std::uint8_t* output, std::size_t blocks);

}  // namespace tessarine
