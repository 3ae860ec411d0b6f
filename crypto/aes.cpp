#include "crypto/aes.h"

#include <array>
#include <bit>
#include <cstring>

#include "crypto/aes_key_expansion.h"
#include "crypto/block_xor.h"
#include "crypto/engine_table.h"

namespace tessarine {

namespace {

// The tables below are computed at compile time from the definitions of FIPS-197:
// GF(2^8) modulo x^8 + x^4 + x^3 + x + 1 (section 4.2), the S-box as the affine map
// of the multiplicative inverse (section 5.1.1), and the round constants x^(i-1)
// (section 5.2). They are constant data; nothing runs at load.

constexpr std::uint8_t Xtime(std::uint8_t b) {
  return static_cast<std::uint8_t>((b << 1) ^ ((b & 0x80) != 0 ? 0x1b : 0x00));
}

constexpr std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) {
  std::uint8_t product = 0;
  while (b != 0) {
    if ((b & 1) != 0) product ^= a;
    a = Xtime(a);
    b >>= 1;
  }
  return product;
}

// a^254 is the inverse of a for a != 0, and 0 for a == 0, as FIPS-197 maps it.
constexpr std::uint8_t Inverse(std::uint8_t a) {
  std::uint8_t result = 1;
  for (int exponent = 254; exponent != 0; exponent >>= 1) {
    if ((exponent & 1) != 0) result = Multiply(result, a);
    a = Multiply(a, a);
  }
  return result;
}

constexpr std::uint8_t RotateLeft8(std::uint8_t b, int n) {
  return static_cast<std::uint8_t>((b << n) | (b >> (8 - n)));
}

constexpr std::array<std::uint8_t, 256> MakeSbox() {
  std::array<std::uint8_t, 256> sbox{};
  for (int x = 0; x < 256; ++x) {
    const std::uint8_t b = Inverse(static_cast<std::uint8_t>(x));
    sbox[x] = static_cast<std::uint8_t>(b ^ RotateLeft8(b, 1) ^ RotateLeft8(b, 2) ^ RotateLeft8(b, 3) ^
                                        RotateLeft8(b, 4) ^ 0x63);
  }
  return sbox;
}

constexpr std::array<std::uint8_t, 256> kSbox = MakeSbox();

constexpr std::array<std::uint8_t, 256> MakeInverseSbox() {
  std::array<std::uint8_t, 256> inverse{};
  for (int x = 0; x < 256; ++x) inverse[kSbox[x]] = static_cast<std::uint8_t>(x);
  return inverse;
}

constexpr std::array<std::uint8_t, 256> kInverseSbox = MakeInverseSbox();

constexpr std::uint32_t PackWord(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
  return (std::uint32_t{b0} << 24) | (std::uint32_t{b1} << 16) | (std::uint32_t{b2} << 8) | std::uint32_t{b3};
}

constexpr std::uint32_t ForwardSboxWord(int x) { return kSbox[x]; }
constexpr std::uint32_t ReverseSboxWord(int x) { return kInverseSbox[x]; }

// Column {2, 1, 1, 3} times S[x]: one byte's share of SubBytes and MixColumns.
constexpr std::uint32_t ForwardWord(int x) {
  const std::uint8_t s = kSbox[x];
  return PackWord(Multiply(s, 2), s, s, Multiply(s, 3));
}

// Column {14, 9, 13, 11} times IS[x]: InvSubBytes and InvMixColumns.
constexpr std::uint32_t ReverseWord(int x) {
  const std::uint8_t s = kInverseSbox[x];
  return PackWord(Multiply(s, 14), Multiply(s, 9), Multiply(s, 13), Multiply(s, 11));
}

constexpr std::uint32_t ForwardWord0(int x) { return ForwardWord(x); }
constexpr std::uint32_t ForwardWord1(int x) { return std::rotr(ForwardWord(x), 8); }
constexpr std::uint32_t ForwardWord2(int x) { return std::rotr(ForwardWord(x), 16); }
constexpr std::uint32_t ForwardWord3(int x) { return std::rotr(ForwardWord(x), 24); }
constexpr std::uint32_t ReverseWord0(int x) { return ReverseWord(x); }
constexpr std::uint32_t ReverseWord1(int x) { return std::rotr(ReverseWord(x), 8); }
constexpr std::uint32_t ReverseWord2(int x) { return std::rotr(ReverseWord(x), 16); }
constexpr std::uint32_t ReverseWord3(int x) { return std::rotr(ReverseWord(x), 24); }

// Column {14, 9, 13, 11} times x: InvMixColumns alone.
constexpr std::uint32_t InvMixWord(int x) {
  const auto b = static_cast<std::uint8_t>(x);
  return PackWord(Multiply(b, 14), Multiply(b, 9), Multiply(b, 13), Multiply(b, 11));
}

constexpr std::uint32_t InvMixWord0(int x) { return InvMixWord(x); }
constexpr std::uint32_t InvMixWord1(int x) { return std::rotr(InvMixWord(x), 8); }
constexpr std::uint32_t InvMixWord2(int x) { return std::rotr(InvMixWord(x), 16); }
constexpr std::uint32_t InvMixWord3(int x) { return std::rotr(InvMixWord(x), 24); }

constexpr std::uint32_t RoundConstantWord(int i) {
  std::uint8_t c = 1;
  for (int k = 0; k < i; ++k) c = Xtime(c);
  return std::uint32_t{c} << 24;
}

}  // namespace

// Spells out the 256 entries f(0), ..., f(255) of a table.
#define TESSARINE_AES_ENTRIES4(f, i) f(i), f(i + 1), f(i + 2), f(i + 3)
#define TESSARINE_AES_ENTRIES16(f, i) \
  TESSARINE_AES_ENTRIES4(f, i), TESSARINE_AES_ENTRIES4(f, i + 4), TESSARINE_AES_ENTRIES4(f, i + 8), \
      TESSARINE_AES_ENTRIES4(f, i + 12)
#define TESSARINE_AES_ENTRIES64(f, i) \
  TESSARINE_AES_ENTRIES16(f, i), TESSARINE_AES_ENTRIES16(f, i + 16), TESSARINE_AES_ENTRIES16(f, i + 32), \
      TESSARINE_AES_ENTRIES16(f, i + 48)
#define TESSARINE_AES_ENTRIES256(f) \
  TESSARINE_AES_ENTRIES64(f, 0), TESSARINE_AES_ENTRIES64(f, 64), TESSARINE_AES_ENTRIES64(f, 128), \
      TESSARINE_AES_ENTRIES64(f, 192)

constexpr std::uint32_t AesForwardSbox[256] = {TESSARINE_AES_ENTRIES256(ForwardSboxWord)};

constexpr std::uint32_t AesForwardTables[4][256] = {
    {TESSARINE_AES_ENTRIES256(ForwardWord0)},
    {TESSARINE_AES_ENTRIES256(ForwardWord1)},
    {TESSARINE_AES_ENTRIES256(ForwardWord2)},
    {TESSARINE_AES_ENTRIES256(ForwardWord3)},
};

constexpr std::uint32_t AesReverseSbox[256] = {TESSARINE_AES_ENTRIES256(ReverseSboxWord)};

constexpr std::uint32_t AesReverseTables[4][256] = {
    {TESSARINE_AES_ENTRIES256(ReverseWord0)},
    {TESSARINE_AES_ENTRIES256(ReverseWord1)},
    {TESSARINE_AES_ENTRIES256(ReverseWord2)},
    {TESSARINE_AES_ENTRIES256(ReverseWord3)},
};

constexpr std::uint32_t AesRoundConstants[10] = {
    RoundConstantWord(0), RoundConstantWord(1), RoundConstantWord(2), RoundConstantWord(3), RoundConstantWord(4),
    RoundConstantWord(5), RoundConstantWord(6), RoundConstantWord(7), RoundConstantWord(8), RoundConstantWord(9),
};

namespace {

// InvMixColumns of one byte per row position, for the decryption round keys of the
// portable engine: the reverse tables without their S-box.
constexpr std::uint32_t kInvMixTables[4][256] = {
    {TESSARINE_AES_ENTRIES256(InvMixWord0)},
    {TESSARINE_AES_ENTRIES256(InvMixWord1)},
    {TESSARINE_AES_ENTRIES256(InvMixWord2)},
    {TESSARINE_AES_ENTRIES256(InvMixWord3)},
};

#undef TESSARINE_AES_ENTRIES256
#undef TESSARINE_AES_ENTRIES64
#undef TESSARINE_AES_ENTRIES16
#undef TESSARINE_AES_ENTRIES4

constexpr int kBlockWords = 4;

constexpr std::uint32_t Byte0(std::uint32_t t) { return t >> 24; }
constexpr std::uint32_t Byte1(std::uint32_t t) { return (t >> 16) & 0xff; }
constexpr std::uint32_t Byte2(std::uint32_t t) { return (t >> 8) & 0xff; }
constexpr std::uint32_t Byte3(std::uint32_t t) { return t & 0xff; }

inline std::uint32_t LoadBigEndian(const std::uint8_t* bytes) {
  std::uint32_t word;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap32(word);
  return word;
}

inline void StoreBigEndian(std::uint8_t* bytes, std::uint32_t word) {
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap32(word);
  std::memcpy(bytes, &word, sizeof word);
}

// SubWord by the S-box table.
inline std::uint32_t Sub(std::uint32_t t) {
  return (AesForwardSbox[Byte0(t)] << 24) ^ (AesForwardSbox[Byte1(t)] << 16) ^ (AesForwardSbox[Byte2(t)] << 8) ^
         AesForwardSbox[Byte3(t)];
}

// InvMixColumns of one word taken as a column.
inline std::uint32_t InvMixColumn(std::uint32_t t) {
  return kInvMixTables[0][Byte0(t)] ^ kInvMixTables[1][Byte1(t)] ^ kInvMixTables[2][Byte2(t)] ^
         kInvMixTables[3][Byte3(t)];
}

// InvMixColumns of one round key, word by word.
inline void InvMixRoundKey(std::uint32_t* to, const std::uint32_t* from) {
  for (int i = 0; i < kBlockWords; ++i) to[i] = InvMixColumn(from[i]);
}


int PortableSetKey(AesContext& context, const std::uint8_t* key, std::int32_t keyBits) {
  return AesSetKeyWith<Sub, InvMixRoundKey>(context, key, keyBits);
}

// One middle round from state a to state b with round key k: SubBytes, ShiftRows,
// MixColumns and AddRoundKey in sixteen lookups. New word i takes F0 of byte 0 of
// a(i), F1 of byte 1 of a(i+1), F2 of byte 2 of a(i+2) and F3 of byte 3 of a(i+3);
// the terms are summed old word by old word, so each one is done with early.
#define TESSARINE_AES_ENCRYPT_ROUND(k, a0, a1, a2, a3, b0, b1, b2, b3) \
  b0 = (k)[0] ^ F[0][Byte0(a0)];                                      \
  b3 = (k)[3] ^ F[1][Byte1(a0)];                                      \
  b2 = (k)[2] ^ F[2][Byte2(a0)];                                      \
  b1 = (k)[1] ^ F[3][Byte3(a0)];                                      \
  b1 ^= F[0][Byte0(a1)];                                              \
  b0 ^= F[1][Byte1(a1)];                                              \
  b3 ^= F[2][Byte2(a1)];                                              \
  b2 ^= F[3][Byte3(a1)];                                              \
  b2 ^= F[0][Byte0(a2)];                                              \
  b1 ^= F[1][Byte1(a2)];                                              \
  b0 ^= F[2][Byte2(a2)];                                              \
  b3 ^= F[3][Byte3(a2)];                                              \
  b3 ^= F[0][Byte0(a3)];                                              \
  b2 ^= F[1][Byte1(a3)];                                              \
  b1 ^= F[2][Byte2(a3)];                                              \
  b0 ^= F[3][Byte3(a3)]

// The inverse round: new word i takes R0 of byte 0 of a(i), R1 of byte 1 of
// a(i+3), R2 of byte 2 of a(i+2) and R3 of byte 3 of a(i+1).
#define TESSARINE_AES_DECRYPT_ROUND(k, a0, a1, a2, a3, b0, b1, b2, b3) \
  b0 = (k)[0] ^ R[0][Byte0(a0)];                                      \
  b1 = (k)[1] ^ R[1][Byte1(a0)];                                      \
  b2 = (k)[2] ^ R[2][Byte2(a0)];                                      \
  b3 = (k)[3] ^ R[3][Byte3(a0)];                                      \
  b1 ^= R[0][Byte0(a1)];                                              \
  b2 ^= R[1][Byte1(a1)];                                              \
  b3 ^= R[2][Byte2(a1)];                                              \
  b0 ^= R[3][Byte3(a1)];                                              \
  b2 ^= R[0][Byte0(a2)];                                              \
  b3 ^= R[1][Byte1(a2)];                                              \
  b0 ^= R[2][Byte2(a2)];                                              \
  b1 ^= R[3][Byte3(a2)];                                              \
  b3 ^= R[0][Byte0(a3)];                                              \
  b0 ^= R[1][Byte1(a3)];                                              \
  b1 ^= R[2][Byte2(a3)];                                              \
  b2 ^= R[3][Byte3(a3)]

void PortableEncryptBlock(const AesContext& context, const std::uint8_t input[16], std::uint8_t output[16]) {
  // The four tables indexed through their one array: a single base register
  // reaches all of them, which leaves registers for the state.
  const auto& F = AesForwardTables;
  const std::uint32_t* S = AesForwardSbox;
  const std::uint32_t* w = context.encryptRoundKeys;
  const std::int32_t rounds = context.rounds;

  std::uint32_t s0 = LoadBigEndian(input) ^ w[0];
  std::uint32_t s1 = LoadBigEndian(input + 4) ^ w[1];
  std::uint32_t s2 = LoadBigEndian(input + 8) ^ w[2];
  std::uint32_t s3 = LoadBigEndian(input + 12) ^ w[3];
  std::uint32_t t0, t1, t2, t3;

  TESSARINE_AES_ENCRYPT_ROUND(w + 4, s0, s1, s2, s3, t0, t1, t2, t3);
  TESSARINE_AES_ENCRYPT_ROUND(w + 8, t0, t1, t2, t3, s0, s1, s2, s3);
  TESSARINE_AES_ENCRYPT_ROUND(w + 12, s0, s1, s2, s3, t0, t1, t2, t3);
  TESSARINE_AES_ENCRYPT_ROUND(w + 16, t0, t1, t2, t3, s0, s1, s2, s3);
  TESSARINE_AES_ENCRYPT_ROUND(w + 20, s0, s1, s2, s3, t0, t1, t2, t3);
  TESSARINE_AES_ENCRYPT_ROUND(w + 24, t0, t1, t2, t3, s0, s1, s2, s3);
  TESSARINE_AES_ENCRYPT_ROUND(w + 28, s0, s1, s2, s3, t0, t1, t2, t3);
  TESSARINE_AES_ENCRYPT_ROUND(w + 32, t0, t1, t2, t3, s0, s1, s2, s3);
  TESSARINE_AES_ENCRYPT_ROUND(w + 36, s0, s1, s2, s3, t0, t1, t2, t3);
  if (rounds > 10) {
    TESSARINE_AES_ENCRYPT_ROUND(w + 40, t0, t1, t2, t3, s0, s1, s2, s3);
    TESSARINE_AES_ENCRYPT_ROUND(w + 44, s0, s1, s2, s3, t0, t1, t2, t3);
    if (rounds > 12) {
      TESSARINE_AES_ENCRYPT_ROUND(w + 48, t0, t1, t2, t3, s0, s1, s2, s3);
      TESSARINE_AES_ENCRYPT_ROUND(w + 52, s0, s1, s2, s3, t0, t1, t2, t3);
    }
  }

  const std::uint32_t* k = w + kBlockWords * rounds;
  s0 = k[0] ^ (S[Byte0(t0)] << 24) ^ (S[Byte1(t1)] << 16) ^ (S[Byte2(t2)] << 8) ^ S[Byte3(t3)];
  s1 = k[1] ^ (S[Byte0(t1)] << 24) ^ (S[Byte1(t2)] << 16) ^ (S[Byte2(t3)] << 8) ^ S[Byte3(t0)];
  s2 = k[2] ^ (S[Byte0(t2)] << 24) ^ (S[Byte1(t3)] << 16) ^ (S[Byte2(t0)] << 8) ^ S[Byte3(t1)];
  s3 = k[3] ^ (S[Byte0(t3)] << 24) ^ (S[Byte1(t0)] << 16) ^ (S[Byte2(t1)] << 8) ^ S[Byte3(t2)];

  StoreBigEndian(output, s0);
  StoreBigEndian(output + 4, s1);
  StoreBigEndian(output + 8, s2);
  StoreBigEndian(output + 12, s3);
}

void PortableDecryptBlock(const AesContext& context, const std::uint8_t input[16], std::uint8_t output[16]) {
  const auto& R = AesReverseTables;
  const std::uint32_t* IS = AesReverseSbox;
  const std::uint32_t* d = context.decryptRoundKeys;
  const std::int32_t rounds = context.rounds;

  std::uint32_t s0 = LoadBigEndian(input) ^ d[0];
  std::uint32_t s1 = LoadBigEndian(input + 4) ^ d[1];
  std::uint32_t s2 = LoadBigEndian(input + 8) ^ d[2];
  std::uint32_t s3 = LoadBigEndian(input + 12) ^ d[3];
  std::uint32_t t0, t1, t2, t3;

  TESSARINE_AES_DECRYPT_ROUND(d + 4, s0, s1, s2, s3, t0, t1, t2, t3);
  TESSARINE_AES_DECRYPT_ROUND(d + 8, t0, t1, t2, t3, s0, s1, s2, s3);
  TESSARINE_AES_DECRYPT_ROUND(d + 12, s0, s1, s2, s3, t0, t1, t2, t3);
  TESSARINE_AES_DECRYPT_ROUND(d + 16, t0, t1, t2, t3, s0, s1, s2, s3);
  TESSARINE_AES_DECRYPT_ROUND(d + 20, s0, s1, s2, s3, t0, t1, t2, t3);
  TESSARINE_AES_DECRYPT_ROUND(d + 24, t0, t1, t2, t3, s0, s1, s2, s3);
  TESSARINE_AES_DECRYPT_ROUND(d + 28, s0, s1, s2, s3, t0, t1, t2, t3);
  TESSARINE_AES_DECRYPT_ROUND(d + 32, t0, t1, t2, t3, s0, s1, s2, s3);
  TESSARINE_AES_DECRYPT_ROUND(d + 36, s0, s1, s2, s3, t0, t1, t2, t3);
  if (rounds > 10) {
    TESSARINE_AES_DECRYPT_ROUND(d + 40, t0, t1, t2, t3, s0, s1, s2, s3);
    TESSARINE_AES_DECRYPT_ROUND(d + 44, s0, s1, s2, s3, t0, t1, t2, t3);
    if (rounds > 12) {
      TESSARINE_AES_DECRYPT_ROUND(d + 48, t0, t1, t2, t3, s0, s1, s2, s3);
      TESSARINE_AES_DECRYPT_ROUND(d + 52, s0, s1, s2, s3, t0, t1, t2, t3);
    }
  }

  const std::uint32_t* k = d + kBlockWords * rounds;
  s0 = k[0] ^ (IS[Byte0(t0)] << 24) ^ (IS[Byte1(t3)] << 16) ^ (IS[Byte2(t2)] << 8) ^ IS[Byte3(t1)];
  s1 = k[1] ^ (IS[Byte0(t1)] << 24) ^ (IS[Byte1(t0)] << 16) ^ (IS[Byte2(t3)] << 8) ^ IS[Byte3(t2)];
  s2 = k[2] ^ (IS[Byte0(t2)] << 24) ^ (IS[Byte1(t1)] << 16) ^ (IS[Byte2(t0)] << 8) ^ IS[Byte3(t3)];
  s3 = k[3] ^ (IS[Byte0(t3)] << 24) ^ (IS[Byte1(t2)] << 16) ^ (IS[Byte2(t1)] << 8) ^ IS[Byte3(t0)];

  StoreBigEndian(output, s0);
  StoreBigEndian(output + 4, s1);
  StoreBigEndian(output + 8, s2);
  StoreBigEndian(output + 12, s3);
}

#undef TESSARINE_AES_DECRYPT_ROUND
#undef TESSARINE_AES_ENCRYPT_ROUND

// CBC over the single blocks: the chaining XOR, then the block in place.
void PortableCbcEncrypt(const AesContext& context, std::uint8_t chain[16], const std::uint8_t* input,
                             std::uint8_t* output, std::size_t blocks) {
  const std::uint8_t* previous = chain;
  for (std::size_t i = 0; i < blocks; ++i) {
    std::uint8_t* block = output + 16 * i;
    if (block != input + 16 * i) std::memcpy(block, input + 16 * i, 16);
    XorBlock(block, previous);
    PortableEncryptBlock(context, block, block);
    previous = block;
  }
  if (blocks > 0) std::memcpy(chain, previous, 16);
}

void PortableCbcDecrypt(const AesContext& context, std::uint8_t chain[16], const std::uint8_t* input,
                             std::uint8_t* output, std::size_t blocks) {
  std::uint8_t ciphertext[16];
  for (std::size_t i = 0; i < blocks; ++i) {
    // Kept before the block is written: output may be input.
    std::memcpy(ciphertext, input + 16 * i, 16);
    PortableDecryptBlock(context, ciphertext, output + 16 * i);
    XorBlock(output + 16 * i, chain);
    std::memcpy(chain, ciphertext, 16);
  }
}

}  // namespace

const AesEngine PortableAesEngine = {
    PortableEngineName, PortableSetKey, PortableEncryptBlock, PortableDecryptBlock, PortableCbcEncrypt,
    PortableCbcDecrypt,
};

int AesSetKey(AesContext& context, const std::uint8_t* key, std::int32_t keyBits) {
  return ActiveAesEngine().setKey(context, key, keyBits);
}

void AesEncryptBlock(const AesContext& context, const std::uint8_t input[16], std::uint8_t output[16]) {
  ActiveAesEngine().encryptBlock(context, input, output);
}

void AesDecryptBlock(const AesContext& context, const std::uint8_t input[16], std::uint8_t output[16]) {
  ActiveAesEngine().decryptBlock(context, input, output);
}

void AesCbcEncrypt(const AesContext& context, std::uint8_t chain[16], const std::uint8_t* input,
                   std::uint8_t* output, std::size_t blocks) {
  ActiveAesEngine().cbcEncrypt(context, chain, input, output, blocks);
}

void AesCbcDecrypt(const AesContext& context, std::uint8_t chain[16], const std::uint8_t* input,
                   std::uint8_t* output, std::size_t blocks) {
  ActiveAesEngine().cbcDecrypt(context, chain, input, output, blocks);
}

}  // namespace tessarine
