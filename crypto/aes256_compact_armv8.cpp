// The compact AES-256 on the ARMv8 AES instructions. Like its portable twin it stores
// no schedule: each block operation steps the 32-byte key through the seven AES-256
// expansion steps (aese with a zero key for SubWord), forward from encryptionKey while
// encrypting, backward from decryptionKey while decrypting, and leaves the key it ends
// on in workingKey, as the portable engine does. aese and aesd add the round key before
// they substitute, so each round here takes the key of the round before. Only the
// functions of this file are compiled for the AES instructions; its table is offered
// only where the kernel reports them.
#include "crypto/arm64_target.h"
#include "crypto/engine_table.h"

namespace tessarine {

namespace {

struct KeyHalves {
  uint8x16_t first;   // words w(8j)..w(8j+3)
  uint8x16_t second;  // words w(8j+4)..w(8j+7)
};

// Each word XORed with all the words before it in the half: what the expansion does
// to the words that follow the first one.
TESSARINE_TARGET_ARM_AES inline uint8x16_t PrefixXor(uint8x16_t x) {
  const uint8x16_t zero = vdupq_n_u8(0);
  x = veorq_u8(x, vextq_u8(zero, x, 12));
  return veorq_u8(x, vextq_u8(zero, x, 8));
}

// The inverse of PrefixXor: each word XORed with the one before it.
TESSARINE_TARGET_ARM_AES inline uint8x16_t UndoPrefixXor(uint8x16_t x) {
  return veorq_u8(x, vextq_u8(vdupq_n_u8(0), x, 12));
}

// SubWord of the last word of a half, in every word.
TESSARINE_TARGET_ARM_AES inline uint32x4_t SubLastWord(uint8x16_t half) {
  const uint32x4_t copies = vdupq_laneq_u32(vreinterpretq_u32_u8(half), 3);
  return vreinterpretq_u32_u8(vaeseq_u8(vreinterpretq_u8_u32(copies), vdupq_n_u8(0)));
}

// RotWord(SubWord(last word)) with the round constant on its first byte, in every word.
template <int Rcon>
TESSARINE_TARGET_ARM_AES inline uint8x16_t RotSubLastWord(uint8x16_t half) {
  const uint32x4_t sub = SubLastWord(half);
  const uint32x4_t rotated = vorrq_u32(vshrq_n_u32(sub, 8), vshlq_n_u32(sub, 24));
  return vreinterpretq_u8_u32(veorq_u32(rotated, vdupq_n_u32(Rcon)));
}

template <int Rcon>
TESSARINE_TARGET_ARM_AES inline void ExpandForward(KeyHalves& k) {
  k.first = veorq_u8(PrefixXor(k.first), RotSubLastWord<Rcon>(k.second));
  k.second = veorq_u8(PrefixXor(k.second), vreinterpretq_u8_u32(SubLastWord(k.first)));
}

// The exact inverse: the second half first, from the newer first half.
template <int Rcon>
TESSARINE_TARGET_ARM_AES inline void ExpandBackward(KeyHalves& k) {
  k.second = UndoPrefixXor(veorq_u8(k.second, vreinterpretq_u8_u32(SubLastWord(k.first))));
  k.first = UndoPrefixXor(veorq_u8(k.first, RotSubLastWord<Rcon>(k.second)));
}

TESSARINE_TARGET_ARM_AES inline KeyHalves LoadKey(const std::uint8_t key[32]) {
  return {vld1q_u8(key), vld1q_u8(key + 16)};
}

TESSARINE_TARGET_ARM_AES inline void StoreKey(std::uint8_t key[32], const KeyHalves& k) {
  vst1q_u8(key, k.first);
  vst1q_u8(key + 16, k.second);
}

// A middle round that adds the given round key first.
TESSARINE_TARGET_ARM_AES inline uint8x16_t EncryptRound(uint8x16_t state, uint8x16_t key) {
  return vaesmcq_u8(vaeseq_u8(state, key));
}

TESSARINE_TARGET_ARM_AES inline uint8x16_t DecryptRound(uint8x16_t state, uint8x16_t key) {
  return vaesimcq_u8(vaesdq_u8(state, key));
}

// Round keys 2j + 1 and 2j + 2, with the step between them.
template <int Rcon>
TESSARINE_TARGET_ARM_AES inline void EncryptPair(uint8x16_t& state, KeyHalves& k) {
  state = EncryptRound(state, k.second);
  ExpandForward<Rcon>(k);
  state = EncryptRound(state, k.first);
}

// The step back, then round keys 2j + 1 and 2j of the inverse cipher, each through
// InvMixColumns as the equivalent inverse cipher wants them.
template <int Rcon>
TESSARINE_TARGET_ARM_AES inline void DecryptPair(uint8x16_t& state, KeyHalves& k) {
  ExpandBackward<Rcon>(k);
  state = DecryptRound(state, vaesimcq_u8(k.second));
  state = DecryptRound(state, vaesimcq_u8(k.first));
}

TESSARINE_TARGET_ARM_AES void InitArmv8(CompactAes256Context& context, const std::uint8_t key[32]) {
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

TESSARINE_TARGET_ARM_AES void EncryptEcbArmv8(CompactAes256Context& context, std::uint8_t block[16]) {
  KeyHalves k = LoadKey(context.encryptionKey);
  uint8x16_t state = EncryptRound(vld1q_u8(block), k.first);  // round key 0
  EncryptPair<0x01>(state, k);                                 // round keys 1 and 2
  EncryptPair<0x02>(state, k);
  EncryptPair<0x04>(state, k);
  EncryptPair<0x08>(state, k);
  EncryptPair<0x10>(state, k);
  EncryptPair<0x20>(state, k);  // round keys 11 and 12
  state = vaeseq_u8(state, k.second);
  ExpandForward<0x40>(k);
  vst1q_u8(block, veorq_u8(state, k.first));  // round key 14
  StoreKey(context.workingKey, k);
}

TESSARINE_TARGET_ARM_AES void DecryptEcbArmv8(CompactAes256Context& context, std::uint8_t block[16]) {
  KeyHalves k = LoadKey(context.decryptionKey);
  uint8x16_t state = DecryptRound(vld1q_u8(block), k.first);  // round key 14
  DecryptPair<0x40>(state, k);                                 // round keys 13 and 12
  DecryptPair<0x20>(state, k);
  DecryptPair<0x10>(state, k);
  DecryptPair<0x08>(state, k);
  DecryptPair<0x04>(state, k);
  DecryptPair<0x02>(state, k);  // round keys 3 and 2
  ExpandBackward<0x01>(k);
  state = vaesdq_u8(state, vaesimcq_u8(k.second));
  vst1q_u8(block, veorq_u8(state, k.first));  // round key 0
  StoreKey(context.workingKey, k);
}

const CompactAes256Engine armv8CompactEngine = {"ARMv8 AES", InitArmv8, EncryptEcbArmv8, DecryptEcbArmv8};

}  // namespace

const CompactAes256Engine* HardwareCompactAes256Engine() {
  return Arm64ProcessorFeatures().aes ? &armv8CompactEngine : nullptr;
}

}  // namespace tessarine
