// The table-driven AES on the ARMv8 AES instructions: the same key set-up into the
// same context (the FIPS-197 expansion and the equivalent inverse cipher's round keys,
// as big-endian words), single blocks, and CBC with the round keys held in registers.
// aese and aesd add the round key before they substitute, where the x86 instructions
// add it after, so each round here takes the key of the round before. No table is
// indexed by the key or the data. Only the functions of this file are compiled for the
// AES instructions (target attributes); its table is offered only where the kernel
// reports them.
#include <cstring>

#include "crypto/aes_key_expansion.h"
#include "crypto/arm64_target.h"
#include "crypto/engine_table.h"
#include "runtime/secure_fill.h"

namespace tessarine {

namespace {

constexpr int kBlockWords = 4;

// The context holds big-endian words; the instructions take the bytes in order.
TESSARINE_TARGET_ARM_AES inline uint8x16_t LoadRoundKey(const std::uint32_t* words) {
  return vrev32q_u8(vreinterpretq_u8_u32(vld1q_u32(words)));
}

TESSARINE_TARGET_ARM_AES inline void StoreRoundKey(std::uint32_t* words, uint8x16_t key) {
  vst1q_u32(words, vreinterpretq_u32_u8(vrev32q_u8(key)));
}

// SubWord: aese with a zero key on four copies of the word, whose ShiftRows then moves
// nothing.
TESSARINE_TARGET_ARM_AES inline std::uint32_t Sub(std::uint32_t t) {
  const uint8x16_t lanes = vaeseq_u8(vreinterpretq_u8_u32(vdupq_n_u32(t)), vdupq_n_u8(0));
  return vgetq_lane_u32(vreinterpretq_u32_u8(lanes), 0);
}

TESSARINE_TARGET_ARM_AES inline void InvMixRoundKey(std::uint32_t* to, const std::uint32_t* from) {
  StoreRoundKey(to, vaesimcq_u8(LoadRoundKey(from)));
}

TESSARINE_TARGET_ARM_AES int SetKeyArmv8(AesContext& context, const std::uint8_t* key, std::int32_t keyBits) {
  return AesSetKeyWith<Sub, InvMixRoundKey>(context, key, keyBits);
}

TESSARINE_TARGET_ARM_AES inline uint8x16_t EncryptRounds(uint8x16_t state, const std::uint32_t* w, int rounds) {
  for (int r = 0; r < rounds - 1; ++r) state = vaesmcq_u8(vaeseq_u8(state, LoadRoundKey(w + kBlockWords * r)));
  state = vaeseq_u8(state, LoadRoundKey(w + kBlockWords * (rounds - 1)));
  return veorq_u8(state, LoadRoundKey(w + kBlockWords * rounds));
}

TESSARINE_TARGET_ARM_AES inline uint8x16_t DecryptRounds(uint8x16_t state, const std::uint32_t* d, int rounds) {
  for (int r = 0; r < rounds - 1; ++r) state = vaesimcq_u8(vaesdq_u8(state, LoadRoundKey(d + kBlockWords * r)));
  state = vaesdq_u8(state, LoadRoundKey(d + kBlockWords * (rounds - 1)));
  return veorq_u8(state, LoadRoundKey(d + kBlockWords * rounds));
}

TESSARINE_TARGET_ARM_AES void EncryptBlockArmv8(const AesContext& context, const std::uint8_t input[16],
                                                std::uint8_t output[16]) {
  vst1q_u8(output, EncryptRounds(vld1q_u8(input), context.encryptRoundKeys, context.rounds));
}

TESSARINE_TARGET_ARM_AES void DecryptBlockArmv8(const AesContext& context, const std::uint8_t input[16],
                                                std::uint8_t output[16]) {
  vst1q_u8(output, DecryptRounds(vld1q_u8(input), context.decryptRoundKeys, context.rounds));
}

// The CBC loops for a fixed round count, the round keys turned into the instructions'
// order once per call. The copy is key material and is wiped before the call returns.
template <int Rounds>
TESSARINE_TARGET_ARM_AES void CbcEncryptRounds(const std::uint32_t* words, uint8x16_t& chain,
                                               const std::uint8_t* input, std::uint8_t* output, std::size_t blocks) {
  uint8x16_t k[Rounds + 1];
  for (int r = 0; r <= Rounds; ++r) k[r] = LoadRoundKey(words + kBlockWords * r);
  uint8x16_t state = chain;
  for (std::size_t i = 0; i < blocks; ++i) {
    state = veorq_u8(state, vld1q_u8(input + 16 * i));
#pragma GCC unroll 14
    for (int r = 0; r < Rounds - 1; ++r) state = vaesmcq_u8(vaeseq_u8(state, k[r]));
    state = veorq_u8(vaeseq_u8(state, k[Rounds - 1]), k[Rounds]);
    vst1q_u8(output + 16 * i, state);
  }
  chain = state;
  SecureZero(k, sizeof k);
}

// Each ciphertext block is kept before its output is written: output may be input.
template <int Rounds>
TESSARINE_TARGET_ARM_AES void CbcDecryptRounds(const std::uint32_t* words, uint8x16_t& chain,
                                               const std::uint8_t* input, std::uint8_t* output, std::size_t blocks) {
  uint8x16_t k[Rounds + 1];
  for (int r = 0; r <= Rounds; ++r) k[r] = LoadRoundKey(words + kBlockWords * r);
  for (std::size_t i = 0; i < blocks; ++i) {
    const uint8x16_t cipher = vld1q_u8(input + 16 * i);
    uint8x16_t state = cipher;
#pragma GCC unroll 14
    for (int r = 0; r < Rounds - 1; ++r) state = vaesimcq_u8(vaesdq_u8(state, k[r]));
    state = veorq_u8(vaesdq_u8(state, k[Rounds - 1]), k[Rounds]);
    vst1q_u8(output + 16 * i, veorq_u8(state, chain));
    chain = cipher;
  }
  SecureZero(k, sizeof k);
}

TESSARINE_TARGET_ARM_AES void CbcEncryptArmv8(const AesContext& context, std::uint8_t chain[16],
                                              const std::uint8_t* input, std::uint8_t* output, std::size_t blocks) {
  uint8x16_t value = vld1q_u8(chain);
  if (context.rounds == 14) {
    CbcEncryptRounds<14>(context.encryptRoundKeys, value, input, output, blocks);
  } else if (context.rounds == 12) {
    CbcEncryptRounds<12>(context.encryptRoundKeys, value, input, output, blocks);
  } else {
    CbcEncryptRounds<10>(context.encryptRoundKeys, value, input, output, blocks);
  }
  vst1q_u8(chain, value);
}

TESSARINE_TARGET_ARM_AES void CbcDecryptArmv8(const AesContext& context, std::uint8_t chain[16],
                                              const std::uint8_t* input, std::uint8_t* output, std::size_t blocks) {
  uint8x16_t value = vld1q_u8(chain);
  if (context.rounds == 14) {
    CbcDecryptRounds<14>(context.decryptRoundKeys, value, input, output, blocks);
  } else if (context.rounds == 12) {
    CbcDecryptRounds<12>(context.decryptRoundKeys, value, input, output, blocks);
  } else {
    CbcDecryptRounds<10>(context.decryptRoundKeys, value, input, output, blocks);
  }
  vst1q_u8(chain, value);
}

const AesEngine armv8AesEngine = {
    "ARMv8 AES", SetKeyArmv8, EncryptBlockArmv8, DecryptBlockArmv8, CbcEncryptArmv8, CbcDecryptArmv8,
};

}  // namespace

const AesEngine* HardwareAesEngine() { return Arm64ProcessorFeatures().aes ? &armv8AesEngine : nullptr; }

}  // namespace tessarine
