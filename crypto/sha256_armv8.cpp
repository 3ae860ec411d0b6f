// The SHA-256 compression on the ARMv8 SHA-2 instructions (sha256h, sha256h2,
// sha256su0, sha256su1). Only the functions of this file are compiled for them, and its
// table is offered only where the kernel reports them. The results are those of the
// portable compression; the instructions keep the state as the context does, a b c d
// and e f g h, so only the message words need their bytes turned.
#include "crypto/arm64_target.h"
#include "crypto/engine_table.h"
#include "crypto/sha256_round_constants.h"

namespace tessarine {

namespace {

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
    const uint32x4_t sum = vaddq_u32(words, vld1q_u32(Sha256RoundConstants + 4 * group));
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
