// The table-driven AES on AES-NI: the same key set-up into the same context (the
// FIPS-197 expansion and the equivalent inverse cipher's round keys, as big-endian
// words), single blocks, and CBC with the round keys held in registers; decryption,
// whose blocks do not depend on each other, runs eight blocks at once. No table is
// indexed by the key or the data. Only the functions of this file are compiled for
// AES-NI and SSSE3 (target attributes); its table is offered only where cpuid reports
// them.
#include <cstring>

#include "crypto/aes_key_expansion.h"
#include "crypto/engine_table.h"
#include "crypto/x86_target.h"
#include "runtime/secure_fill.h"

namespace tessarine {

namespace {

constexpr int kBlockWords = 4;
// Blocks decrypted side by side: enough to keep the AES unit busy between the
// results of one block's rounds.
constexpr std::size_t kParallelBlocks = 8;

TESSARINE_TARGET_X86_AES inline __m128i LoadRoundKey(const std::uint32_t* words) {
  return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(words)), X86WordSwapMask());
}

TESSARINE_TARGET_X86_AES inline void StoreRoundKey(std::uint32_t* words, __m128i key) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(words), _mm_shuffle_epi8(key, X86WordSwapMask()));
}

// SubWord: the S-box on each byte of the word, by aeskeygenassist (whose lowest
// lane is SubWord of the second lane, here the same word).
TESSARINE_TARGET_X86_AES inline std::uint32_t Sub(std::uint32_t t) {
  const __m128i lanes = _mm_set1_epi32(static_cast<int>(t));
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_aeskeygenassist_si128(lanes, 0)));
}

// InvMixColumns of one round key by aesimc.
TESSARINE_TARGET_X86_AES inline void InvMixRoundKey(std::uint32_t* to, const std::uint32_t* from) {
  StoreRoundKey(to, _mm_aesimc_si128(LoadRoundKey(from)));
}

TESSARINE_TARGET_X86_AES int SetKeyNi(AesContext& context, const std::uint8_t* key, std::int32_t keyBits) {
  return AesSetKeyWith<Sub, InvMixRoundKey>(context, key, keyBits);
}

// Single blocks read their round keys from the context as they go.
TESSARINE_TARGET_X86_AES void EncryptBlockNi(const AesContext& context, const std::uint8_t input[16],
                                         std::uint8_t output[16]) {
  const std::uint32_t* w = context.encryptRoundKeys;
  const int rounds = context.rounds;
  __m128i block = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(input)), LoadRoundKey(w));
  for (int r = 1; r < rounds; ++r) block = _mm_aesenc_si128(block, LoadRoundKey(w + kBlockWords * r));
  block = _mm_aesenclast_si128(block, LoadRoundKey(w + kBlockWords * rounds));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(output), block);
}

TESSARINE_TARGET_X86_AES void DecryptBlockNi(const AesContext& context, const std::uint8_t input[16],
                                         std::uint8_t output[16]) {
  const std::uint32_t* d = context.decryptRoundKeys;
  const int rounds = context.rounds;
  __m128i block = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(input)), LoadRoundKey(d));
  for (int r = 1; r < rounds; ++r) block = _mm_aesdec_si128(block, LoadRoundKey(d + kBlockWords * r));
  block = _mm_aesdeclast_si128(block, LoadRoundKey(d + kBlockWords * rounds));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(output), block);
}

// The CBC loops for a fixed round count, so that the rounds are written out and
// the round keys, swapped into the instructions' order once per call, stay in
// registers. The copy is key material and is wiped before the call returns.
template <int Rounds>
TESSARINE_TARGET_X86_AES void CbcEncryptRounds(const std::uint32_t* words, __m128i& chain, const std::uint8_t* input,
                                           std::uint8_t* output, std::size_t blocks) {
  __m128i k[Rounds + 1];
  for (int r = 0; r <= Rounds; ++r) k[r] = LoadRoundKey(words + kBlockWords * r);
  __m128i state = chain;
  for (std::size_t i = 0; i < blocks; ++i) {
    const __m128i plain = _mm_loadu_si128(reinterpret_cast<const __m128i*>(input + 16 * i));
    state = _mm_xor_si128(state, _mm_xor_si128(plain, k[0]));
#pragma GCC unroll 14
    for (int r = 1; r < Rounds; ++r) state = _mm_aesenc_si128(state, k[r]);
    state = _mm_aesenclast_si128(state, k[Rounds]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(output + 16 * i), state);
  }
  chain = state;
  SecureZero(k, sizeof k);
}

// Groups of Count blocks decrypted together; every input block of the group is
// read before any output block is written, so output may be input.
template <int Rounds, std::size_t Count>
TESSARINE_TARGET_X86_AES inline void CbcDecryptGroup(const __m128i (&k)[Rounds + 1], __m128i& chain,
                                                 const std::uint8_t* input, std::uint8_t* output) {
  __m128i cipher[Count];
  __m128i state[Count];
  // Written out, so that the blocks and the round keys stay in registers.
#pragma GCC unroll 8
  for (std::size_t j = 0; j < Count; ++j) {
    cipher[j] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(input + 16 * j));
    state[j] = _mm_xor_si128(cipher[j], k[0]);
  }
#pragma GCC unroll 14
  for (int r = 1; r < Rounds; ++r) {
#pragma GCC unroll 8
    for (std::size_t j = 0; j < Count; ++j) state[j] = _mm_aesdec_si128(state[j], k[r]);
  }
#pragma GCC unroll 8
  for (std::size_t j = 0; j < Count; ++j) state[j] = _mm_aesdeclast_si128(state[j], k[Rounds]);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(output), _mm_xor_si128(state[0], chain));
#pragma GCC unroll 8
  for (std::size_t j = 1; j < Count; ++j) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(output + 16 * j), _mm_xor_si128(state[j], cipher[j - 1]));
  }
  chain = cipher[Count - 1];
}

template <int Rounds>
TESSARINE_TARGET_X86_AES void CbcDecryptRounds(const std::uint32_t* words, __m128i& chain, const std::uint8_t* input,
                                           std::uint8_t* output, std::size_t blocks) {
  __m128i k[Rounds + 1];
  for (int r = 0; r <= Rounds; ++r) k[r] = LoadRoundKey(words + kBlockWords * r);
  std::size_t i = 0;
  for (; i + kParallelBlocks <= blocks; i += kParallelBlocks) {
    CbcDecryptGroup<Rounds, kParallelBlocks>(k, chain, input + 16 * i, output + 16 * i);
  }
  if (i + 4 <= blocks) {
    CbcDecryptGroup<Rounds, 4>(k, chain, input + 16 * i, output + 16 * i);
    i += 4;
  }
  if (i + 2 <= blocks) {
    CbcDecryptGroup<Rounds, 2>(k, chain, input + 16 * i, output + 16 * i);
    i += 2;
  }
  if (i < blocks) {
    CbcDecryptGroup<Rounds, 1>(k, chain, input + 16 * i, output + 16 * i);
  }
  SecureZero(k, sizeof k);
}

TESSARINE_TARGET_X86_AES void CbcEncryptNi(const AesContext& context, std::uint8_t chain[16], const std::uint8_t* input,
                                       std::uint8_t* output, std::size_t blocks) {
  __m128i value = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chain));
  if (context.rounds == 14) {
    CbcEncryptRounds<14>(context.encryptRoundKeys, value, input, output, blocks);
  } else if (context.rounds == 12) {
    CbcEncryptRounds<12>(context.encryptRoundKeys, value, input, output, blocks);
  } else {
    CbcEncryptRounds<10>(context.encryptRoundKeys, value, input, output, blocks);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(chain), value);
}

TESSARINE_TARGET_X86_AES void CbcDecryptNi(const AesContext& context, std::uint8_t chain[16], const std::uint8_t* input,
                                       std::uint8_t* output, std::size_t blocks) {
  __m128i value = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chain));
  if (context.rounds == 14) {
    CbcDecryptRounds<14>(context.decryptRoundKeys, value, input, output, blocks);
  } else if (context.rounds == 12) {
    CbcDecryptRounds<12>(context.decryptRoundKeys, value, input, output, blocks);
  } else {
    CbcDecryptRounds<10>(context.decryptRoundKeys, value, input, output, blocks);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(chain), value);
}

const AesEngine aesNiEngine = {
    "AES-NI", SetKeyNi, EncryptBlockNi, DecryptBlockNi, CbcEncryptNi, CbcDecryptNi,
};

}  // namespace

const AesEngine* HardwareAesEngine() {
  const X86Features& features = X86ProcessorFeatures();
  return features.aesNi && features.ssse3 ? &aesNiEngine : nullptr;
}

}  // namespace tessarine
