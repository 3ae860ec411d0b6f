// Inside crypto/ only: the key set-up that both table-driven AES engines share. It is
// the same word for word but for two steps, which each engine passes as its own:
// SubWord (the S-box table on the portable engine, aeskeygenassist on AES-NI) and
// InvMixColumns of a round key (the InvMix tables, or aesimc).
#pragma once

#include <bit>
#include <cstdint>

#include "crypto/aes.h"

namespace tessarine {

// 10, 12 or 14 rounds for a key of 128, 192 or 256 bits; 0 for any other size.
constexpr std::int32_t AesRoundsForKeyBits(std::int32_t keyBits) {
  switch (keyBits) {
    case 128:
      return 10;
    case 192:
      return 12;
    case 256:
      return 14;
    default:
      return 0;
  }
}

// The FIPS-197 key expansion of a key of keyWords (4, 6 or 8) words into w, the key
// first as big-endian words. Always inlined, so that on AES-NI it runs inside the
// caller's target attribute and SubWord is inlined there too.
template <std::uint32_t (*SubWord)(std::uint32_t)>
[[gnu::always_inline]] inline void AesExpandKey(std::uint32_t* w, const std::uint8_t* key, int keyWords) {
  for (int i = 0; i < keyWords; ++i) {
    const std::uint8_t* bytes = key + 4 * i;
    w[i] = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           std::uint32_t{bytes[3]};
  }
  // RotWord then SubWord as SubWord then the rotation: the S-box works byte by byte.
  if (keyWords == 4) {
    for (int i = 0; i < 10; ++i, w += 4) {
      w[4] = w[0] ^ AesRoundConstants[i] ^ std::rotl(SubWord(w[3]), 8);
      w[5] = w[1] ^ w[4];
      w[6] = w[2] ^ w[5];
      w[7] = w[3] ^ w[6];
    }
  } else if (keyWords == 6) {
    for (int i = 0; i < 8; ++i, w += 6) {
      w[6] = w[0] ^ AesRoundConstants[i] ^ std::rotl(SubWord(w[5]), 8);
      w[7] = w[1] ^ w[6];
      w[8] = w[2] ^ w[7];
      w[9] = w[3] ^ w[8];
      w[10] = w[4] ^ w[9];
      w[11] = w[5] ^ w[10];
    }
  } else {
    for (int i = 0; i < 7; ++i, w += 8) {
      w[8] = w[0] ^ AesRoundConstants[i] ^ std::rotl(SubWord(w[7]), 8);
      w[9] = w[1] ^ w[8];
      w[10] = w[2] ^ w[9];
      w[11] = w[3] ^ w[10];
      w[12] = w[4] ^ SubWord(w[11]);
      w[13] = w[5] ^ w[12];
      w[14] = w[6] ^ w[13];
      w[15] = w[7] ^ w[14];
    }
  }
}

// AesSetKey on the engine's SubWord and InvMixRoundKey (InvMixColumns of the four words
// of one round key, from into to): the expansion, then the equivalent inverse cipher's
// round keys, the last round key first and the middle ones through InvMixColumns.
// Always inlined, for the same reason as AesExpandKey.
template <std::uint32_t (*SubWord)(std::uint32_t), void (*InvMixRoundKey)(std::uint32_t*, const std::uint32_t*)>
[[gnu::always_inline]] inline int AesSetKeyWith(AesContext& context, const std::uint8_t* key, std::int32_t keyBits) {
  const std::int32_t rounds = AesRoundsForKeyBits(keyBits);
  if (rounds == 0) return 1;

  AesExpandKey<SubWord>(context.encryptRoundKeys, key, keyBits / 32);

  constexpr int blockWords = 4;
  const std::uint32_t* e = context.encryptRoundKeys;
  std::uint32_t* d = context.decryptRoundKeys;
  const int last = blockWords * rounds;
  for (int i = 0; i < blockWords; ++i) d[i] = e[last + i];
  for (int r = 1; r < rounds; ++r) InvMixRoundKey(d + blockWords * r, e + blockWords * (rounds - r));
  for (int i = 0; i < blockWords; ++i) d[last + i] = e[i];

  context.rounds = rounds;
  return 0;
}

}  // namespace tessarine
