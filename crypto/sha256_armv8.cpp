// The SHA-256 compression on the ARMv8 SHA-2 instructions (sha256h, sha256h2,
// sha256su0, sha256su1). Only the functions of this file are compiled for them, and its
// table is offered only where the kernel reports them. The results are those of the
// portable compression; the instructions keep the state as the context does, a b c d
// and e f g h, so only the message words need their bytes turned.
#include "crypto/arm64_target.h"
#include "crypto/engine_table.h"

namespace tessarine {

namespace {

// The round constants of FIPS 180-2, section 4.2.2, four per load.
alignas(16) constexpr std::uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

TESSARINE_TARGET_ARM_SHA2 void CompressArmv8(Sha256Context& context, const std::uint8_t block[64]) {
  uint32x4_t abcd = vld1q_u32(context.state);
  uint32x4_t efgh = vld1q_u32(context.state + 4);
  const uint32x4_t abcdBefore = abcd;
  const uint32x4_t efghBefore = efgh;
  // The message words are big-endian.
  uint32x4_t w[4];
  for (int i = 0; i < 4; ++i) w[i] = vreinterpretq_u32_u8(vrev32q_u8(vld1q_u8(block + 16 * i)));
  // Four rounds per group; the schedule makes the words of group g + 4 from those of
  // groups g to g + 3 while they are still held.
#pragma GCC unroll 16
  for (int group = 0; group < 16; ++group) {
    uint32x4_t& words = w[group % 4];
    const uint32x4_t sum = vaddq_u32(words, vld1q_u32(kRoundConstants + 4 * group));
    const uint32x4_t abcdIn = abcd;
    abcd = vsha256hq_u32(abcd, efgh, sum);
    efgh = vsha256h2q_u32(efgh, abcdIn, sum);
    if (group < 12) {
      words = vsha256su1q_u32(vsha256su0q_u32(words, w[(group + 1) % 4]), w[(group + 2) % 4], w[(group + 3) % 4]);
    }
  }
  vst1q_u32(context.state, vaddq_u32(abcd, abcdBefore));
  vst1q_u32(context.state + 4, vaddq_u32(efgh, efghBefore));
}

const Sha256Engine armv8Sha256Engine = {"ARMv8 SHA-2", CompressArmv8};

}  // namespace

const Sha256Engine* HardwareSha256Engine() {
  return Arm64ProcessorFeatures().sha2 ? &armv8Sha256Engine : nullptr;
}

}  // namespace tessarine
