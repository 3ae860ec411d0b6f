#include "crypto/aes256_compact.h"

#include "crypto/engine_table.h"
#include "runtime/secure_fill.h"

namespace tessarine {

namespace {

constexpr int kBlockBytes = 16;
constexpr int kKeyBytes = 32;
constexpr int kExpansionSteps = 7;

// FIPS-197 S-box (section 5.1.1).
constexpr std::uint8_t kSbox[256] = {
    0x63, 0x7c, 0x77, 0x7b, 0xf2, 0x6b, 0x6f, 0xc5, 0x30, 0x01, 0x67, 0x2b, 0xfe, 0xd7, 0xab, 0x76,
    0xca, 0x82, 0xc9, 0x7d, 0xfa, 0x59, 0x47, 0xf0, 0xad, 0xd4, 0xa2, 0xaf, 0x9c, 0xa4, 0x72, 0xc0,
    0xb7, 0xfd, 0x93, 0x26, 0x36, 0x3f, 0xf7, 0xcc, 0x34, 0xa5, 0xe5, 0xf1, 0x71, 0xd8, 0x31, 0x15,
    0x04, 0xc7, 0x23, 0xc3, 0x18, 0x96, 0x05, 0x9a, 0x07, 0x12, 0x80, 0xe2, 0xeb, 0x27, 0xb2, 0x75,
    0x09, 0x83, 0x2c, 0x1a, 0x1b, 0x6e, 0x5a, 0xa0, 0x52, 0x3b, 0xd6, 0xb3, 0x29, 0xe3, 0x2f, 0x84,
    0x53, 0xd1, 0x00, 0xed, 0x20, 0xfc, 0xb1, 0x5b, 0x6a, 0xcb, 0xbe, 0x39, 0x4a, 0x4c, 0x58, 0xcf,
    0xd0, 0xef, 0xaa, 0xfb, 0x43, 0x4d, 0x33, 0x85, 0x45, 0xf9, 0x02, 0x7f, 0x50, 0x3c, 0x9f, 0xa8,
    0x51, 0xa3, 0x40, 0x8f, 0x92, 0x9d, 0x38, 0xf5, 0xbc, 0xb6, 0xda, 0x21, 0x10, 0xff, 0xf3, 0xd2,
    0xcd, 0x0c, 0x13, 0xec, 0x5f, 0x97, 0x44, 0x17, 0xc4, 0xa7, 0x7e, 0x3d, 0x64, 0x5d, 0x19, 0x73,
    0x60, 0x81, 0x4f, 0xdc, 0x22, 0x2a, 0x90, 0x88, 0x46, 0xee, 0xb8, 0x14, 0xde, 0x5e, 0x0b, 0xdb,
    0xe0, 0x32, 0x3a, 0x0a, 0x49, 0x06, 0x24, 0x5c, 0xc2, 0xd3, 0xac, 0x62, 0x91, 0x95, 0xe4, 0x79,
    0xe7, 0xc8, 0x37, 0x6d, 0x8d, 0xd5, 0x4e, 0xa9, 0x6c, 0x56, 0xf4, 0xea, 0x65, 0x7a, 0xae, 0x08,
    0xba, 0x78, 0x25, 0x2e, 0x1c, 0xa6, 0xb4, 0xc6, 0xe8, 0xdd, 0x74, 0x1f, 0x4b, 0xbd, 0x8b, 0x8a,
    0x70, 0x3e, 0xb5, 0x66, 0x48, 0x03, 0xf6, 0x0e, 0x61, 0x35, 0x57, 0xb9, 0x86, 0xc1, 0x1d, 0x9e,
    0xe1, 0xf8, 0x98, 0x11, 0x69, 0xd9, 0x8e, 0x94, 0x9b, 0x1e, 0x87, 0xe9, 0xce, 0x55, 0x28, 0xdf,
    0x8c, 0xa1, 0x89, 0x0d, 0xbf, 0xe6, 0x42, 0x68, 0x41, 0x99, 0x2d, 0x0f, 0xb0, 0x54, 0xbb, 0x16,
};

// FIPS-197 inverse S-box (section 5.3.2).
constexpr std::uint8_t kInverseSbox[256] = {
    0x52, 0x09, 0x6a, 0xd5, 0x30, 0x36, 0xa5, 0x38, 0xbf, 0x40, 0xa3, 0x9e, 0x81, 0xf3, 0xd7, 0xfb,
    0x7c, 0xe3, 0x39, 0x82, 0x9b, 0x2f, 0xff, 0x87, 0x34, 0x8e, 0x43, 0x44, 0xc4, 0xde, 0xe9, 0xcb,
    0x54, 0x7b, 0x94, 0x32, 0xa6, 0xc2, 0x23, 0x3d, 0xee, 0x4c, 0x95, 0x0b, 0x42, 0xfa, 0xc3, 0x4e,
    0x08, 0x2e, 0xa1, 0x66, 0x28, 0xd9, 0x24, 0xb2, 0x76, 0x5b, 0xa2, 0x49, 0x6d, 0x8b, 0xd1, 0x25,
    0x72, 0xf8, 0xf6, 0x64, 0x86, 0x68, 0x98, 0x16, 0xd4, 0xa4, 0x5c, 0xcc, 0x5d, 0x65, 0xb6, 0x92,
    0x6c, 0x70, 0x48, 0x50, 0xfd, 0xed, 0xb9, 0xda, 0x5e, 0x15, 0x46, 0x57, 0xa7, 0x8d, 0x9d, 0x84,
    0x90, 0xd8, 0xab, 0x00, 0x8c, 0xbc, 0xd3, 0x0a, 0xf7, 0xe4, 0x58, 0x05, 0xb8, 0xb3, 0x45, 0x06,
    0xd0, 0x2c, 0x1e, 0x8f, 0xca, 0x3f, 0x0f, 0x02, 0xc1, 0xaf, 0xbd, 0x03, 0x01, 0x13, 0x8a, 0x6b,
    0x3a, 0x91, 0x11, 0x41, 0x4f, 0x67, 0xdc, 0xea, 0x97, 0xf2, 0xcf, 0xce, 0xf0, 0xb4, 0xe6, 0x73,
    0x96, 0xac, 0x74, 0x22, 0xe7, 0xad, 0x35, 0x85, 0xe2, 0xf9, 0x37, 0xe8, 0x1c, 0x75, 0xdf, 0x6e,
    0x47, 0xf1, 0x1a, 0x71, 0x1d, 0x29, 0xc5, 0x89, 0x6f, 0xb7, 0x62, 0x0e, 0xaa, 0x18, 0xbe, 0x1b,
    0xfc, 0x56, 0x3e, 0x4b, 0xc6, 0xd2, 0x79, 0x20, 0x9a, 0xdb, 0xc0, 0xfe, 0x78, 0xcd, 0x5a, 0xf4,
    0x1f, 0xdd, 0xa8, 0x33, 0x88, 0x07, 0xc7, 0x31, 0xb1, 0x12, 0x10, 0x59, 0x27, 0x80, 0xec, 0x5f,
    0x60, 0x51, 0x7f, 0xa9, 0x19, 0xb5, 0x4a, 0x0d, 0x2d, 0xe5, 0x7a, 0x9f, 0x93, 0xc9, 0x9c, 0xef,
    0xa0, 0xe0, 0x3b, 0x4d, 0xae, 0x2a, 0xf5, 0xb0, 0xc8, 0xeb, 0xbb, 0x3c, 0x83, 0x53, 0x99, 0x61,
    0x17, 0x2b, 0x04, 0x7e, 0xba, 0x77, 0xd6, 0x26, 0xe1, 0x69, 0x14, 0x63, 0x55, 0x21, 0x0c, 0x7d,
};

// Multiplication by x modulo x^8 + x^4 + x^3 + x + 1, without a branch on the data.
inline std::uint8_t Xtime(std::uint8_t b) {
  return static_cast<std::uint8_t>((b << 1) ^ (0x1b & -(b >> 7)));
}

// Inverse of Xtime for the round constant: x^-1 is x^7 + x^3 + x^2 + 1 (0x8d).
inline std::uint8_t XtimeInverse(std::uint8_t b) {
  return static_cast<std::uint8_t>((b >> 1) ^ (0x8d & -(b & 1)));
}

// The rounds run column by column: each column of the next state is gathered
// through SubBytes and ShiftRows, mixed and keyed while the state it came from
// stays in place. The result is that of the whole-state steps one after another.

// SubBytes then ShiftRows for column c of the result: byte r of it is S of byte
// r + 4((c + r) mod 4) of the state.
inline void SubBytesShiftRowsColumn(const std::uint8_t s[kBlockBytes], int c, std::uint8_t column[4]) {
  column[0] = kSbox[s[4 * c]];
  column[1] = kSbox[s[(4 * c + 5) % kBlockBytes]];
  column[2] = kSbox[s[(4 * c + 10) % kBlockBytes]];
  column[3] = kSbox[s[(4 * c + 15) % kBlockBytes]];
}

// InvShiftRows then InvSubBytes for column c of the result: byte r of it is IS
// of byte r + 4((c - r) mod 4) of the state.
inline void InvShiftRowsInvSubBytesColumn(const std::uint8_t s[kBlockBytes], int c, std::uint8_t column[4]) {
  column[0] = kInverseSbox[s[4 * c]];
  column[1] = kInverseSbox[s[(4 * c + 13) % kBlockBytes]];
  column[2] = kInverseSbox[s[(4 * c + 10) % kBlockBytes]];
  column[3] = kInverseSbox[s[(4 * c + 7) % kBlockBytes]];
}

inline void MixColumns(std::uint8_t column[4]) {
  const std::uint8_t s0 = column[0], s1 = column[1], s2 = column[2], s3 = column[3];
  const std::uint8_t e = s0 ^ s1 ^ s2 ^ s3;
  column[0] = s0 ^ e ^ Xtime(s0 ^ s1);
  column[1] = s1 ^ e ^ Xtime(s1 ^ s2);
  column[2] = s2 ^ e ^ Xtime(s2 ^ s3);
  column[3] = s3 ^ e ^ Xtime(s3 ^ s0);
}

inline void InvMixColumns(std::uint8_t column[4]) {
  const std::uint8_t s0 = column[0], s1 = column[1], s2 = column[2], s3 = column[3];
  const std::uint8_t e = s0 ^ s1 ^ s2 ^ s3;
  const std::uint8_t z = Xtime(e);
  const std::uint8_t x = e ^ Xtime(Xtime(z ^ s0 ^ s2));
  const std::uint8_t y = e ^ Xtime(Xtime(z ^ s1 ^ s3));
  column[0] = s0 ^ x ^ Xtime(s0 ^ s1);
  column[1] = s1 ^ y ^ Xtime(s1 ^ s2);
  column[2] = s2 ^ x ^ Xtime(s2 ^ s3);
  column[3] = s3 ^ y ^ Xtime(s3 ^ s0);
}

// output = input ^ key over length bytes; output may be input.
inline void AddRoundKey(const std::uint8_t* input, const std::uint8_t* key, std::uint8_t* output, int length) {
  for (int i = 0; i < length; ++i) output[i] = input[i] ^ key[i];
}

// SubBytes, ShiftRows, MixColumns, then AddRoundKey with 16 key bytes.
inline void EncryptRound(const std::uint8_t s[kBlockBytes], const std::uint8_t* key, std::uint8_t next[kBlockBytes]) {
  for (int c = 0; c < 4; ++c) {
    std::uint8_t column[4];
    SubBytesShiftRowsColumn(s, c, column);
    MixColumns(column);
    AddRoundKey(column, key + 4 * c, next + 4 * c, 4);
  }
}

// The round without MixColumns.
inline void EncryptFinalRound(const std::uint8_t s[kBlockBytes], const std::uint8_t* key,
                              std::uint8_t next[kBlockBytes]) {
  for (int c = 0; c < 4; ++c) {
    std::uint8_t column[4];
    SubBytesShiftRowsColumn(s, c, column);
    AddRoundKey(column, key + 4 * c, next + 4 * c, 4);
  }
}

// The inverse cipher runs the same steps regrouped: InvShiftRows and InvSubBytes
// that end one round, then AddRoundKey with 16 key bytes and InvMixColumns of the
// next.
inline void DecryptRound(const std::uint8_t s[kBlockBytes], const std::uint8_t* key, std::uint8_t next[kBlockBytes]) {
  for (int c = 0; c < 4; ++c) {
    std::uint8_t column[4];
    InvShiftRowsInvSubBytesColumn(s, c, column);
    AddRoundKey(column, key + 4 * c, column, 4);
    InvMixColumns(column);
    for (int i = 0; i < 4; ++i) next[4 * c + i] = column[i];
  }
}

// InvShiftRows and InvSubBytes that end round 1, then AddRoundKey with round key 0.
inline void DecryptFinalRound(const std::uint8_t s[kBlockBytes], const std::uint8_t* key,
                              std::uint8_t next[kBlockBytes]) {
  for (int c = 0; c < 4; ++c) {
    std::uint8_t column[4];
    InvShiftRowsInvSubBytesColumn(s, c, column);
    AddRoundKey(column, key + 4 * c, next + 4 * c, 4);
  }
}

// Starts the working key from source and applies its first round key.
inline void AddRoundKeyCopy(std::uint8_t s[kBlockBytes], const std::uint8_t source[kKeyBytes],
                            std::uint8_t workingKey[kKeyBytes]) {
  for (int i = 0; i < kBlockBytes; ++i) {
    workingKey[i] = source[i];
    s[i] ^= source[i];
  }
  for (int i = kBlockBytes; i < kKeyBytes; ++i) workingKey[i] = source[i];
}

// The two schedule steps stay out of line: inlined into the rounds, their byte
// updates of the working key interleave with the state's loads and stores and
// cost more than the call.

// Words w(8j)..w(8j+7) become w(8j+8)..w(8j+15).
[[gnu::noinline]] void ExpandKeyForward(std::uint8_t k[kKeyBytes], std::uint8_t& rcon) {
  k[0] ^= kSbox[k[29]] ^ rcon;
  k[1] ^= kSbox[k[30]];
  k[2] ^= kSbox[k[31]];
  k[3] ^= kSbox[k[28]];
  rcon = Xtime(rcon);
  for (int i = 4; i < 16; ++i) k[i] ^= k[i - 4];
  k[16] ^= kSbox[k[12]];
  k[17] ^= kSbox[k[13]];
  k[18] ^= kSbox[k[14]];
  k[19] ^= kSbox[k[15]];
  for (int i = 20; i < 32; ++i) k[i] ^= k[i - 4];
}

// Undoes ExpandKeyForward: the groups are restored from the top down, each from
// the newer group below it.
[[gnu::noinline]] void ExpandKeyBackward(std::uint8_t k[kKeyBytes], std::uint8_t& rcon) {
  for (int i = 31; i >= 20; --i) k[i] ^= k[i - 4];
  k[16] ^= kSbox[k[12]];
  k[17] ^= kSbox[k[13]];
  k[18] ^= kSbox[k[14]];
  k[19] ^= kSbox[k[15]];
  for (int i = 15; i >= 4; --i) k[i] ^= k[i - 4];
  rcon = XtimeInverse(rcon);
  k[0] ^= kSbox[k[29]] ^ rcon;
  k[1] ^= kSbox[k[30]];
  k[2] ^= kSbox[k[31]];
  k[3] ^= kSbox[k[28]];
}


void PortableInit(CompactAes256Context& context, const std::uint8_t key[32]) {
  for (int i = 0; i < kKeyBytes; ++i) {
    context.encryptionKey[i] = key[i];
    context.decryptionKey[i] = key[i];
  }
  std::uint8_t rcon = 0x01;
  for (int step = 0; step < kExpansionSteps; ++step) ExpandKeyForward(context.decryptionKey, rcon);
}

void PortableEncryptEcb(CompactAes256Context& context, std::uint8_t block[16]) {
  std::uint8_t* const key = context.workingKey;
  std::uint8_t s[kBlockBytes];
  std::uint8_t t[kBlockBytes];
  for (int i = 0; i < kBlockBytes; ++i) s[i] = block[i];

  AddRoundKeyCopy(s, context.encryptionKey, key);
  std::uint8_t rcon = 0x01;
  // Rounds 1 to 12 in pairs: the odd round takes the second half of the working
  // key; the schedule step for the even round after it touches only the key, so
  // it runs first, and that round takes the first half.
  for (int pair = 0; pair < 6; ++pair) {
    EncryptRound(s, key + kBlockBytes, t);
    ExpandKeyForward(key, rcon);
    EncryptRound(t, key, s);
  }
  EncryptRound(s, key + kBlockBytes, t);
  ExpandKeyForward(key, rcon);
  EncryptFinalRound(t, key, block);
}

void PortableDecryptEcb(CompactAes256Context& context, std::uint8_t block[16]) {
  std::uint8_t* const key = context.workingKey;
  std::uint8_t s[kBlockBytes];
  std::uint8_t t[kBlockBytes];
  for (int i = 0; i < kBlockBytes; ++i) t[i] = block[i];

  AddRoundKeyCopy(t, context.decryptionKey, key);
  std::uint8_t rcon = 0x80;
  // Rounds 13 down to 2 in pairs: the odd round steps the schedule back and
  // takes the second half of the working key, the even round after it the first.
  for (int pair = 0; pair < 6; ++pair) {
    ExpandKeyBackward(key, rcon);
    DecryptRound(t, key + kBlockBytes, s);
    DecryptRound(s, key, t);
  }
  ExpandKeyBackward(key, rcon);
  DecryptRound(t, key + kBlockBytes, s);
  DecryptFinalRound(s, key, block);
}

}  // namespace

const CompactAes256Engine PortableCompactAes256Engine = {PortableEngineName, PortableInit, PortableEncryptEcb,
                                                         PortableDecryptEcb};

void Aes256Init(CompactAes256Context& context, const std::uint8_t key[32]) {
  ActiveCompactAes256Engine().init(context, key);
}

void Aes256EncryptEcb(CompactAes256Context& context, std::uint8_t block[16]) {
  ActiveCompactAes256Engine().encryptEcb(context, block);
}

void Aes256DecryptEcb(CompactAes256Context& context, std::uint8_t block[16]) {
  ActiveCompactAes256Engine().decryptEcb(context, block);
}

void Aes256Done(CompactAes256Context& context) { SecureZero(&context, sizeof context); }

}  // namespace tessarine
