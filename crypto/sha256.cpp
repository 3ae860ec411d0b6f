#include "crypto/sha256.h"

#include <bit>
#include <cstring>

#include "crypto/engine_table.h"

namespace tessarine {

const std::uint8_t Sha256Padding[64] = {0x80};

namespace {

// The initial hash value of FIPS 180-4, section 5.3.3.
constexpr std::uint32_t Sha256InitialState[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// The message length in bits closes the last block, big-endian, in its final 8 bytes.
constexpr std::uint32_t Sha256LengthFieldSize = 8;
constexpr std::uint32_t Sha256LengthFieldOffset = Sha256BlockSize - Sha256LengthFieldSize;

// Written so that the compiler emits a single rotate instruction.
inline std::uint32_t Rotr(std::uint32_t x, unsigned n) { return (x >> n) | (x << (32 - n)); }

inline std::uint32_t LoadBigEndian(const std::uint8_t* bytes) {
  std::uint32_t word;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::little) {
    word = __builtin_bswap32(word);
  }
  return word;
}

// The high word's bytes first, then the low word's, in one 8-byte store: a later
// 8-byte load of the same bytes (the next digest's input, copied into the buffer)
// is then served straight from the store instead of waiting for two stores to
// reach the cache.
inline void StoreBigEndianPair(std::uint8_t* bytes, std::uint32_t high, std::uint32_t low) {
  std::uint64_t pair = (std::uint64_t{high} << 32) | low;
  if constexpr (std::endian::native == std::endian::little) {
    pair = __builtin_bswap64(pair);
  }
  std::memcpy(bytes, &pair, sizeof pair);
}

// FIPS 180-4 functions, section 4.1.2. The rotations are nested, which needs one
// temporary and fewer instructions: rotr(x ^ rotr(x ^ rotr(x, 9), 11), 2) equals
// rotr(x, 2) ^ rotr(x, 13) ^ rotr(x, 22), and likewise for the others.
inline std::uint32_t BigSigma0(std::uint32_t x) { return Rotr(x ^ Rotr(x ^ Rotr(x, 9), 11), 2); }
inline std::uint32_t BigSigma1(std::uint32_t x) { return Rotr(x ^ Rotr(x ^ Rotr(x, 14), 5), 6); }
inline std::uint32_t SmallSigma0(std::uint32_t x) { return Rotr(x ^ Rotr(x, 11), 7) ^ (x >> 3); }
inline std::uint32_t SmallSigma1(std::uint32_t x) { return Rotr(x ^ Rotr(x, 2), 17) ^ (x >> 10); }

}  // namespace

// One round of section 6.2.2 with the working variables renamed instead of moved.
// Ch(e, f, g) = ((f ^ g) & e) ^ g. Maj(a, b, c) = b ^ ((a ^ b) & (b ^ c)), where b ^ c
// is the a ^ b of the round before (passed in as bc); the round hands its own a ^ b
// on as ab.
#define TESSARINE_SHA256_ROUND(a, b, c, d, e, f, g, h, k, word, ab, bc)  \
  do {                                                                   \
    h += BigSigma1(e) + (((f ^ g) & e) ^ g) + (k) + (word);              \
    d += h;                                                              \
    ab = a ^ b;                                                          \
    h += BigSigma0(a) + (b ^ (ab & bc));                                 \
  } while (false)

// Schedule word t (t >= 16) kept in the rolling 16-word window at slot t mod 16.
#define TESSARINE_SHA256_SCHEDULE(t)                                                       \
  (w[(t) & 15] += SmallSigma1(w[((t) - 2) & 15]) + w[((t) - 7) & 15] + SmallSigma0(w[((t) - 15) & 15]))

// Rounds 0..15 load their message word; rounds 16..63 extend the schedule in place.
#define TESSARINE_SHA256_R0(a, b, c, d, e, f, g, h, t, k, ab, bc) \
  TESSARINE_SHA256_ROUND(a, b, c, d, e, f, g, h, k, (w[t] = LoadBigEndian(block + 4 * (t))), ab, bc)
#define TESSARINE_SHA256_R1(a, b, c, d, e, f, g, h, t, k, ab, bc) \
  TESSARINE_SHA256_ROUND(a, b, c, d, e, f, g, h, k, TESSARINE_SHA256_SCHEDULE(t), ab, bc)

// Eight rounds: the variables come back to their places, and the Maj carry
// alternates between x and y.
#define TESSARINE_SHA256_EIGHT(R, t, k0, k1, k2, k3, k4, k5, k6, k7) \
  R(a, b, c, d, e, f, g, h, (t) + 0, k0, x, y);                     \
  R(h, a, b, c, d, e, f, g, (t) + 1, k1, y, x);                     \
  R(g, h, a, b, c, d, e, f, (t) + 2, k2, x, y);                     \
  R(f, g, h, a, b, c, d, e, (t) + 3, k3, y, x);                     \
  R(e, f, g, h, a, b, c, d, (t) + 4, k4, x, y);                     \
  R(d, e, f, g, h, a, b, c, (t) + 5, k5, y, x);                     \
  R(c, d, e, f, g, h, a, b, (t) + 6, k6, x, y);                     \
  R(b, c, d, e, f, g, h, a, (t) + 7, k7, y, x)

void Sha256Start(Sha256Context& context) {
  context.total[0] = 0;
  context.total[1] = 0;
  std::memcpy(context.state, Sha256InitialState, sizeof context.state);
}

namespace {

// Completes the buffered block and compresses it, compresses the whole blocks that
// follow where they stand, and buffers the rest: the part of an update that
// compresses. left is the number of bytes buffered before, fill what completes them
// to a block, and length is at least fill.
[[gnu::noinline]] void AbsorbBlocks(Sha256Context& context, const std::uint8_t* input, std::uint32_t length,
                                    std::uint32_t left, std::uint32_t fill) {
  const auto compress = ActiveSha256Engine().compress;
  if (left != 0) {
    std::memcpy(context.buffer + left, input, fill);
    compress(context, context.buffer);
    input += fill;
    length -= fill;
  }
  while (length >= Sha256BlockSize) {
    compress(context, input);
    input += Sha256BlockSize;
    length -= Sha256BlockSize;
  }
  if (length > 0) {
    std::memcpy(context.buffer, input, length);
  }
}

// The work of Sha256Update. Input that does not complete the buffered block is only
// appended to it, on a path that calls nothing; the rest goes out of line. Every
// digest of the key derivation absorbs three short runs and one that fills the
// block, so that path is most of its bookkeeping. Sha256Finish absorbs its padding
// and length field through the same steps, inline.
[[gnu::always_inline]] inline void Absorb(Sha256Context& context, const std::uint8_t* input, std::uint32_t length) {
  if (length == 0) {
    return;
  }
  const std::uint32_t left = context.total[0] % Sha256BlockSize;
  const std::uint32_t fill = Sha256BlockSize - left;

  context.total[0] += length;
  if (context.total[0] < length) {
    ++context.total[1];
  }

  if (length < fill) {
    std::memcpy(context.buffer + left, input, length);
    return;
  }
  AbsorbBlocks(context, input, length, left, fill);
}

}  // namespace

void Sha256Update(Sha256Context& context, const std::uint8_t* input, std::uint32_t length) {
  Absorb(context, input, length);
}

void Sha256Finish(Sha256Context& context, std::uint8_t digest[32]) {
  const std::uint32_t high = (context.total[1] << 3) | (context.total[0] >> 29);
  const std::uint32_t low = context.total[0] << 3;
  std::uint8_t lengthField[Sha256LengthFieldSize];
  StoreBigEndianPair(lengthField, high, low);

  const std::uint32_t last = context.total[0] % Sha256BlockSize;
  const std::uint32_t paddingLength = last < Sha256LengthFieldOffset
                                           ? Sha256LengthFieldOffset - last
                                           : Sha256BlockSize + Sha256LengthFieldOffset - last;
  Absorb(context, Sha256Padding, paddingLength);
  Absorb(context, lengthField, Sha256LengthFieldSize);

  for (int i = 0; i < 8; i += 2) {
    StoreBigEndianPair(digest + 4 * i, context.state[i], context.state[i + 1]);
  }
}

void Sha256Compress(Sha256Context& context, const std::uint8_t block[64]) {
  ActiveSha256Engine().compress(context, block);
}

namespace {

// The portable compression: FIPS 180-4 section 6.2.2 in plain integer code.
void CompressPortable(Sha256Context& context, const std::uint8_t block[64]) {
  std::uint32_t w[16];
  std::uint32_t a = context.state[0];
  std::uint32_t b = context.state[1];
  std::uint32_t c = context.state[2];
  std::uint32_t d = context.state[3];
  std::uint32_t e = context.state[4];
  std::uint32_t f = context.state[5];
  std::uint32_t g = context.state[6];
  std::uint32_t h = context.state[7];
  std::uint32_t x;
  std::uint32_t y = b ^ c;

  // The round constants of FIPS 180-4, section 4.2.2.
  TESSARINE_SHA256_EIGHT(TESSARINE_SHA256_R0, 0, 0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b,
                         0x59f111f1, 0x923f82a4, 0xab1c5ed5);
  TESSARINE_SHA256_EIGHT(TESSARINE_SHA256_R0, 8, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74,
                         0x80deb1fe, 0x9bdc06a7, 0xc19bf174);
  TESSARINE_SHA256_EIGHT(TESSARINE_SHA256_R1, 16, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f,
                         0x4a7484aa, 0x5cb0a9dc, 0x76f988da);
  TESSARINE_SHA256_EIGHT(TESSARINE_SHA256_R1, 24, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3,
                         0xd5a79147, 0x06ca6351, 0x14292967);
  TESSARINE_SHA256_EIGHT(TESSARINE_SHA256_R1, 32, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354,
                         0x766a0abb, 0x81c2c92e, 0x92722c85);
  TESSARINE_SHA256_EIGHT(TESSARINE_SHA256_R1, 40, 0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819,
                         0xd6990624, 0xf40e3585, 0x106aa070);
  TESSARINE_SHA256_EIGHT(TESSARINE_SHA256_R1, 48, 0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3,
                         0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3);
  TESSARINE_SHA256_EIGHT(TESSARINE_SHA256_R1, 56, 0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa,
                         0xa4506ceb, 0xbef9a3f7, 0xc67178f2);

  context.state[0] += a;
  context.state[1] += b;
  context.state[2] += c;
  context.state[3] += d;
  context.state[4] += e;
  context.state[5] += f;
  context.state[6] += g;
  context.state[7] += h;
}

}  // namespace

const Sha256Engine PortableSha256Engine = {PortableEngineName, CompressPortable};

#undef TESSARINE_SHA256_EIGHT
#undef TESSARINE_SHA256_R1
#undef TESSARINE_SHA256_R0
#undef TESSARINE_SHA256_SCHEDULE
#undef TESSARINE_SHA256_ROUND

}  // namespace tessarine
