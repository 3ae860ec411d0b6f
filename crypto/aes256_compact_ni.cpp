// The compact AES-256 on AES-NI. Like its portable twin it stores no schedule: each
// block operation steps the 32-byte key through the seven AES-256 expansion steps
// (aeskeygenassist for SubWord), forward from encryptionKey while encrypting,
// backward from decryptionKey while decrypting, and leaves the key it ends on in
// workingKey, as the portable engine does. The context's bytes are in the order the
// instructions take. Only the functions of this file are compiled for AES-NI (target
// attributes; the rest is SSE2, which every x86-64 has); its table is offered only
// where cpuid reports AES-NI.
#include "crypto/engine_table.h"
#include "crypto/x86_target.h"

namespace tessarine {

namespace {

struct KeyHalves {
  __m128i first;   // words w(8j)..w(8j+3)
  __m128i second;  // words w(8j+4)..w(8j+7)
};

// Each word XORed with all the words before it in the half: what the expansion does
// to the words that follow the first one.
TESSARINE_TARGET_X86_AES_ONLY inline __m128i PrefixXor(__m128i x) {
  x = _mm_xor_si128(x, _mm_slli_si128(x, 4));
  return _mm_xor_si128(x, _mm_slli_si128(x, 8));
}

// The inverse of PrefixXor: each word XORed with the one before it.
TESSARINE_TARGET_X86_AES_ONLY inline __m128i UndoPrefixXor(__m128i x) { return _mm_xor_si128(x, _mm_slli_si128(x, 4)); }

// One expansion step: aeskeygenassist yields RotWord(SubWord) of the last word with
// the round constant in lane 3, and SubWord of the new fourth word in lane 2.
template <int Rcon>
TESSARINE_TARGET_X86_AES_ONLY inline void ExpandForward(KeyHalves& k) {
  const __m128i rotSub = _mm_shuffle_epi32(_mm_aeskeygenassist_si128(k.second, Rcon), 0xff);
  k.first = _mm_xor_si128(PrefixXor(k.first), rotSub);
  const __m128i sub = _mm_shuffle_epi32(_mm_aeskeygenassist_si128(k.first, 0), 0xaa);
  k.second = _mm_xor_si128(PrefixXor(k.second), sub);
}

// The exact inverse: the second half first, from the newer first half.
template <int Rcon>
TESSARINE_TARGET_X86_AES_ONLY inline void ExpandBackward(KeyHalves& k) {
  const __m128i sub = _mm_shuffle_epi32(_mm_aeskeygenassist_si128(k.first, 0), 0xaa);
  k.second = UndoPrefixXor(_mm_xor_si128(k.second, sub));
  const __m128i rotSub = _mm_shuffle_epi32(_mm_aeskeygenassist_si128(k.second, Rcon), 0xff);
  k.first = UndoPrefixXor(_mm_xor_si128(k.first, rotSub));
}

TESSARINE_TARGET_X86_AES_ONLY inline KeyHalves LoadKey(const std::uint8_t key[32]) {
  return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(key)),
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(key + 16))};
}

TESSARINE_TARGET_X86_AES_ONLY inline void StoreKey(std::uint8_t key[32], const KeyHalves& k) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(key), k.first);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(key + 16), k.second);
}

// Two rounds: the odd one with the second half, then the step, then the even one
// with the new first half.
template <int Rcon>
TESSARINE_TARGET_X86_AES_ONLY inline void EncryptPair(__m128i& state, KeyHalves& k) {
  state = _mm_aesenc_si128(state, k.second);
  ExpandForward<Rcon>(k);
  state = _mm_aesenc_si128(state, k.first);
}

// Rounds r (odd) and r - 1 of the inverse cipher: the step back, then the second
// half and the first, each through InvMixColumns as aesdec wants its keys.
template <int Rcon>
TESSARINE_TARGET_X86_AES_ONLY inline void DecryptPair(__m128i& state, KeyHalves& k) {
  ExpandBackward<Rcon>(k);
  state = _mm_aesdec_si128(state, _mm_aesimc_si128(k.second));
  state = _mm_aesdec_si128(state, _mm_aesimc_si128(k.first));
}


TESSARINE_TARGET_X86_AES_ONLY void InitNi(CompactAes256Context& context, const std::uint8_t key[32]) {
  KeyHalves k = LoadKey(key);
  StoreKey(context.encryptionKey, k);
  ExpandForward<0x01>(k);
  ExpandForward<0x02>(k);
  ExpandForward<0x04>(k);
  ExpandForward<0x08>(k);
  ExpandForward<0x10>(k);
  ExpandForward<0x20>(k);
  ExpandForward<0x40>(k);
  StoreKey(context.decryptionKey, k);
}

TESSARINE_TARGET_X86_AES_ONLY void EncryptEcbNi(CompactAes256Context& context, std::uint8_t block[16]) {
  KeyHalves k = LoadKey(context.encryptionKey);
  __m128i state = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block)), k.first);
  EncryptPair<0x01>(state, k);  // rounds 1 and 2
  EncryptPair<0x02>(state, k);
  EncryptPair<0x04>(state, k);
  EncryptPair<0x08>(state, k);
  EncryptPair<0x10>(state, k);
  EncryptPair<0x20>(state, k);  // rounds 11 and 12
  state = _mm_aesenc_si128(state, k.second);
  ExpandForward<0x40>(k);
  state = _mm_aesenclast_si128(state, k.first);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(block), state);
  StoreKey(context.workingKey, k);
}

TESSARINE_TARGET_X86_AES_ONLY void DecryptEcbNi(CompactAes256Context& context, std::uint8_t block[16]) {
  KeyHalves k = LoadKey(context.decryptionKey);
  __m128i state = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block)), k.first);
  DecryptPair<0x40>(state, k);  // rounds 13 and 12
  DecryptPair<0x20>(state, k);
  DecryptPair<0x10>(state, k);
  DecryptPair<0x08>(state, k);
  DecryptPair<0x04>(state, k);
  DecryptPair<0x02>(state, k);  // rounds 3 and 2
  ExpandBackward<0x01>(k);
  state = _mm_aesdec_si128(state, _mm_aesimc_si128(k.second));
  state = _mm_aesdeclast_si128(state, k.first);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(block), state);
  StoreKey(context.workingKey, k);
}

const CompactAes256Engine compactNiEngine = {"AES-NI", InitNi, EncryptEcbNi, DecryptEcbNi};

}  // namespace

const CompactAes256Engine* HardwareCompactAes256Engine() {
  return X86ProcessorFeatures().aesNi ? &compactNiEngine : nullptr;
}

}  // namespace tessarine
