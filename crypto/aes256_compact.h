// Compact AES-256 (FIPS-197, Nk = 8, Nr = 14): byte-oriented, no stored key
// schedule. Every block operation derives its round keys on the fly, two at a time,
// in workingKey; multiplication in GF(2^8) uses xtime alone. Its only tables are
// the S-box and the inverse S-box, indexed by secret bytes: NOT constant-time. Where
// the processor has AES-NI the same names run on it instead (engine_choice.h): the
// same context, the same workingKey afterwards, the same blocks, and no table.
#pragma once

#include <cstdint>

namespace tessarine {

struct CompactAes256Context {
  std::uint8_t workingKey[32];     // scratch of the block operations
  std::uint8_t encryptionKey[32];  // the cipher key: schedule words w0..w7
  std::uint8_t decryptionKey[32];  // the key advanced by seven schedule steps: w56..w63
};

// Fills encryptionKey and decryptionKey from the 32-byte key; workingKey is not written.
void Aes256Init(CompactAes256Context& context, const std::uint8_t key[32]);

// Encrypts, respectively decrypts, one block in place; each rewrites workingKey.
void Aes256EncryptEcb(CompactAes256Context& context, std::uint8_t block[16]);
void Aes256DecryptEcb(CompactAes256Context& context, std::uint8_t block[16]);

// Sets all 96 bytes of the context to zero.
void Aes256Done(CompactAes256Context& context);

}  // namespace tessarine
