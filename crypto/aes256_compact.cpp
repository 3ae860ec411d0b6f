#include "crypto/aes256_compact.h"

#include <bit>
#include <cstring>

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

// The state and the working key are handled as 32-bit words, each holding the four
// bytes of one column (of the state) or one schedule word (of the key): byte n of a
// block or key is byte n mod 4, counted from the least significant end, of word
// n div 4. Every S-box lookup still takes one byte and gives one byte, every
// multiplication is xtime, and the XORs of AddRoundKey and of the schedule are the
// byte XORs of the algorithm, four at a time.
//
// Every helper is forced inline: written out over fourteen rounds, the block
// operations outgrow the compiler's inlining limits, and each call it leaves passes
// the state through memory (a sixth of the encryption's time).
using Word = std::uint32_t;

[[gnu::always_inline]] inline Word LoadWord(const std::uint8_t* bytes) {
  Word word;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap32(word);
  return word;
}

[[gnu::always_inline]] inline void StoreWord(std::uint8_t* bytes, Word word) {
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap32(word);
  std::memcpy(bytes, &word, sizeof word);
}

// Byte r (row r of a column, byte r of a key word) of a word.
[[gnu::always_inline]] inline std::uint32_t ByteOf(Word word, int r) { return (word >> (8 * r)) & 0xff; }

// Four S-box entries, one per byte position: entry r goes into byte r.
[[gnu::always_inline]] inline Word SboxBytes(const std::uint8_t table[256], std::uint32_t b0, std::uint32_t b1,
                                             std::uint32_t b2, std::uint32_t b3) {
  return Word{table[b0]} | (Word{table[b1]} << 8) | (Word{table[b2]} << 16) | (Word{table[b3]} << 24);
}

// Multiplication by x modulo x^8 + x^4 + x^3 + x + 1, without a branch on the data.
[[gnu::always_inline]] inline std::uint8_t Xtime(std::uint8_t b) {
  return static_cast<std::uint8_t>((b << 1) ^ (0x1b & -(b >> 7)));
}

// xtime of each of the four bytes at once: each byte shifted left by one within
// itself, and 0x1b XORed into those whose top bit was set.
[[gnu::always_inline]] inline Word Xtime4(Word w) {
  const Word high = w & 0x80808080u;
  return ((w & 0x7f7f7f7fu) << 1) ^ ((high - (high >> 7)) & 0x1b1b1b1bu);
}

// Inverse of xtime for the round constant: x^-1 is x^7 + x^3 + x^2 + 1 (0x8d).
[[gnu::always_inline]] inline std::uint8_t XtimeInverse(std::uint8_t b) {
  return static_cast<std::uint8_t>((b >> 1) ^ (0x8d & -(b & 1)));
}

// Rotating a column word right by 8r bits brings byte i + r of the column to byte i.
[[gnu::always_inline]] inline Word Rotate(Word w, int bytes) { return std::rotr(w, 8 * bytes); }

// MixColumns of one column: with t holding s(i) ^ s(i+1) in byte i and e the XOR
// of all four bytes in every byte, byte i becomes s(i) ^ e ^ xtime(s(i) ^ s(i+1)).
[[gnu::always_inline]] inline Word MixColumn(Word s) {
  const Word t = s ^ Rotate(s, 1);
  const Word e = t ^ Rotate(t, 2);
  return s ^ e ^ Xtime4(t);
}

// InvMixColumns of one column: z = xtime(e); x and y, the XOR of e with
// xtime(xtime(z ^ s0 ^ s2)) and with xtime(xtime(z ^ s1 ^ s3)), come out in the even
// and the odd bytes of one word, since s(i) ^ s(i+2) is s0 ^ s2 for even i and
// s1 ^ s3 for odd i.
[[gnu::always_inline]] inline Word InvMixColumn(Word s) {
  const Word t = s ^ Rotate(s, 1);
  const Word e = t ^ Rotate(t, 2);
  const Word xy = e ^ Xtime4(Xtime4(Xtime4(e) ^ s ^ Rotate(s, 2)));
  return s ^ xy ^ Xtime4(t);
}

// The 16-byte state as four column words, and the working key as eight.
struct State {
  Word c0, c1, c2, c3;
};

struct Key {
  Word w[8];
};

// SubBytes then ShiftRows: byte r of column c of the result is S of byte r of
// column c + r.
[[gnu::always_inline]] inline State SubBytesShiftRows(const State& s) {
  return {
      SboxBytes(kSbox, ByteOf(s.c0, 0), ByteOf(s.c1, 1), ByteOf(s.c2, 2), ByteOf(s.c3, 3)),
      SboxBytes(kSbox, ByteOf(s.c1, 0), ByteOf(s.c2, 1), ByteOf(s.c3, 2), ByteOf(s.c0, 3)),
      SboxBytes(kSbox, ByteOf(s.c2, 0), ByteOf(s.c3, 1), ByteOf(s.c0, 2), ByteOf(s.c1, 3)),
      SboxBytes(kSbox, ByteOf(s.c3, 0), ByteOf(s.c0, 1), ByteOf(s.c1, 2), ByteOf(s.c2, 3)),
  };
}

// InvShiftRows then InvSubBytes: byte r of column c of the result is IS of byte r
// of column c - r.
[[gnu::always_inline]] inline State InvShiftRowsInvSubBytes(const State& s) {
  return {
      SboxBytes(kInverseSbox, ByteOf(s.c0, 0), ByteOf(s.c3, 1), ByteOf(s.c2, 2), ByteOf(s.c1, 3)),
      SboxBytes(kInverseSbox, ByteOf(s.c1, 0), ByteOf(s.c0, 1), ByteOf(s.c3, 2), ByteOf(s.c2, 3)),
      SboxBytes(kInverseSbox, ByteOf(s.c2, 0), ByteOf(s.c1, 1), ByteOf(s.c0, 2), ByteOf(s.c3, 3)),
      SboxBytes(kInverseSbox, ByteOf(s.c3, 0), ByteOf(s.c2, 1), ByteOf(s.c1, 2), ByteOf(s.c0, 3)),
  };
}

[[gnu::always_inline]] inline State LoadState(const std::uint8_t block[kBlockBytes]) {
  return {LoadWord(block), LoadWord(block + 4), LoadWord(block + 8), LoadWord(block + 12)};
}

[[gnu::always_inline]] inline void StoreState(std::uint8_t block[kBlockBytes], const State& s) {
  StoreWord(block, s.c0);
  StoreWord(block + 4, s.c1);
  StoreWord(block + 8, s.c2);
  StoreWord(block + 12, s.c3);
}

[[gnu::always_inline]] inline Key LoadKey(const std::uint8_t bytes[kKeyBytes]) {
  Key key;
  for (int i = 0; i < 8; ++i) key.w[i] = LoadWord(bytes + 4 * i);
  return key;
}

[[gnu::always_inline]] inline void StoreKey(std::uint8_t bytes[kKeyBytes], const Key& key) {
  for (int i = 0; i < 8; ++i) StoreWord(bytes + 4 * i, key.w[i]);
}

// AddRoundKey with the first (words 0-3) or the second (words 4-7) half of the key.
[[gnu::always_inline]] inline State AddRoundKey(const State& s, const Key& key, int half) {
  const Word* k = key.w + 4 * half;
  return {s.c0 ^ k[0], s.c1 ^ k[1], s.c2 ^ k[2], s.c3 ^ k[3]};
}

// Words w(8j)..w(8j+7) become w(8j+8)..w(8j+15). In byte terms: k0..k3 ^= S[k29],
// S[k30], S[k31], S[k28] and Rcon into k0; each later byte of the first half ^= the
// byte four places before it; k16..k19 ^= S[k12..k15]; the same chain for the rest.
[[gnu::always_inline]] inline void ExpandKeyForward(Key& key, std::uint8_t& rcon) {
  Word* w = key.w;
  w[0] ^= SboxBytes(kSbox, ByteOf(w[7], 1), ByteOf(w[7], 2), ByteOf(w[7], 3), ByteOf(w[7], 0)) ^ rcon;
  rcon = Xtime(rcon);
  w[1] ^= w[0];
  w[2] ^= w[1];
  w[3] ^= w[2];
  w[4] ^= SboxBytes(kSbox, ByteOf(w[3], 0), ByteOf(w[3], 1), ByteOf(w[3], 2), ByteOf(w[3], 3));
  w[5] ^= w[4];
  w[6] ^= w[5];
  w[7] ^= w[6];
}

// Undoes ExpandKeyForward: the words are restored from the top down, each from the
// newer word below it, and the round constant is stepped back first.
[[gnu::always_inline]] inline void ExpandKeyBackward(Key& key, std::uint8_t& rcon) {
  Word* w = key.w;
  w[7] ^= w[6];
  w[6] ^= w[5];
  w[5] ^= w[4];
  w[4] ^= SboxBytes(kSbox, ByteOf(w[3], 0), ByteOf(w[3], 1), ByteOf(w[3], 2), ByteOf(w[3], 3));
  w[3] ^= w[2];
  w[2] ^= w[1];
  w[1] ^= w[0];
  rcon = XtimeInverse(rcon);
  w[0] ^= SboxBytes(kSbox, ByteOf(w[7], 1), ByteOf(w[7], 2), ByteOf(w[7], 3), ByteOf(w[7], 0)) ^ rcon;
}

[[gnu::always_inline]] inline State EncryptRound(const State& s, const Key& key, int half) {
  const State t = SubBytesShiftRows(s);
  return AddRoundKey({MixColumn(t.c0), MixColumn(t.c1), MixColumn(t.c2), MixColumn(t.c3)}, key, half);
}

// The inverse cipher regroups the steps: a round adds its key and mixes, then the
// InvShiftRows and InvSubBytes that end it.
[[gnu::always_inline]] inline State DecryptRound(const State& s, const Key& key, int half) {
  const State t = AddRoundKey(s, key, half);
  return InvShiftRowsInvSubBytes({InvMixColumn(t.c0), InvMixColumn(t.c1), InvMixColumn(t.c2), InvMixColumn(t.c3)});
}

}  // namespace

void Aes256Init(CompactAes256Context& context, const std::uint8_t key[32]) {
  std::memcpy(context.encryptionKey, key, kKeyBytes);
  Key schedule = LoadKey(key);
  std::uint8_t rcon = 0x01;
  for (int step = 0; step < kExpansionSteps; ++step) ExpandKeyForward(schedule, rcon);
  StoreKey(context.decryptionKey, schedule);
}

// The rounds are written out: round r takes the second half of the working key
// when r is odd, and the first half after one more schedule step when r is even.
// The working key lives in registers and is written back once, stepped through
// all seven steps, when the block is done.
void Aes256EncryptEcb(CompactAes256Context& context, std::uint8_t block[16]) {
  Key key = LoadKey(context.encryptionKey);
  State s = AddRoundKey(LoadState(block), key, 0);
  std::uint8_t rcon = 0x01;
  s = EncryptRound(s, key, 1);
  ExpandKeyForward(key, rcon);
  s = EncryptRound(s, key, 0);
  s = EncryptRound(s, key, 1);
  ExpandKeyForward(key, rcon);
  s = EncryptRound(s, key, 0);
  s = EncryptRound(s, key, 1);
  ExpandKeyForward(key, rcon);
  s = EncryptRound(s, key, 0);
  s = EncryptRound(s, key, 1);
  ExpandKeyForward(key, rcon);
  s = EncryptRound(s, key, 0);
  s = EncryptRound(s, key, 1);
  ExpandKeyForward(key, rcon);
  s = EncryptRound(s, key, 0);
  s = EncryptRound(s, key, 1);
  ExpandKeyForward(key, rcon);
  s = EncryptRound(s, key, 0);
  s = EncryptRound(s, key, 1);
  ExpandKeyForward(key, rcon);
  s = AddRoundKey(SubBytesShiftRows(s), key, 0);
  StoreState(block, s);
  StoreKey(context.workingKey, key);
}

// Rounds 13 down to 1, written out: before each odd round the schedule steps back
// once and the round takes the second half of the working key; an even round takes
// the first half.
void Aes256DecryptEcb(CompactAes256Context& context, std::uint8_t block[16]) {
  Key key = LoadKey(context.decryptionKey);
  State s = InvShiftRowsInvSubBytes(AddRoundKey(LoadState(block), key, 0));
  std::uint8_t rcon = 0x80;
  ExpandKeyBackward(key, rcon);
  s = DecryptRound(s, key, 1);
  s = DecryptRound(s, key, 0);
  ExpandKeyBackward(key, rcon);
  s = DecryptRound(s, key, 1);
  s = DecryptRound(s, key, 0);
  ExpandKeyBackward(key, rcon);
  s = DecryptRound(s, key, 1);
  s = DecryptRound(s, key, 0);
  ExpandKeyBackward(key, rcon);
  s = DecryptRound(s, key, 1);
  s = DecryptRound(s, key, 0);
  ExpandKeyBackward(key, rcon);
  s = DecryptRound(s, key, 1);
  s = DecryptRound(s, key, 0);
  ExpandKeyBackward(key, rcon);
  s = DecryptRound(s, key, 1);
  s = DecryptRound(s, key, 0);
  ExpandKeyBackward(key, rcon);
  s = DecryptRound(s, key, 1);
  s = AddRoundKey(s, key, 0);
  StoreState(block, s);
  StoreKey(context.workingKey, key);
}

void Aes256Done(CompactAes256Context& context) { SecureZero(&context, sizeof context); }

}  // namespace tessarine
