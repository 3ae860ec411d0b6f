// The password layer: the text under AES-256-CBC with a random BodyKey, the BodyKey
// and BodyIv under a PasswordKey derived from the Password, and an HMAC-SHA-256 of
// the body ciphertext under the BodyKey.
//
// Message rows: 0 HeaderIv; 1-3 the encrypted KeyBlock (BodyIv, BodyKey); 4..N-3 the
// body; N-2 and N-1 the BodyMac. N = 6 + ceil(L / 16) for a text of L bytes.
#pragma once

#include <cstdint>

#include "envelope/block_table.h"

namespace tessarine {

inline constexpr char PasswordLayerTooShortText[] = "\r\n\r\n\tThe Encrypted-Text is too short.";
inline constexpr char PasswordLayerAlteredText[] =
    "\r\n\r\n\tThe Encrypted-Text has been altered or\r\n\tPassword or PassCode is incorrect and\r\n\tshould not be trusted.";
inline constexpr std::uint32_t PasswordLayerMessageCapacity = 510;
inline constexpr std::uint32_t PasswordLayerMinimumRows = 7;
// 8192 in every program. The fuzzing build alone (fuzz/CMakeLists.txt, whose targets
// are never installed or shipped) lowers it, so that its targets get past the
// derivation a hundred times as often; its blocks open nowhere else.
#if defined(TESSARINE_FUZZING_DERIVATION_STEPS)
inline constexpr std::uint32_t PasswordKeyIterations = TESSARINE_FUZZING_DERIVATION_STEPS;
#else
inline constexpr std::uint32_t PasswordKeyIterations = 8192;
#endif

// The four random values in the order they are drawn.
struct SealRandomValues {
  std::uint8_t bodyIv[16];
  std::uint8_t bodyKeyLow[16];
  std::uint8_t bodyKeyHigh[16];
  std::uint8_t headerIv[16];
};

// Seals the NUL-terminated text (1 to 10000 bytes) under the NUL-terminated password
// into rows 0..N-1 and returns N. On a random-source failure returns 0, with the
// source's message copied into textBuffer from byte 0, and touches no row.
std::uint32_t SealPasswordLayer(char* textBuffer, BlockTable table, const char* password);

// Sealing with given random values instead of drawing them: deterministic, for tests
// and for a sealer that brings its own values. Always succeeds.
std::uint32_t SealPasswordLayerWithValues(const char* text, BlockTable table, const char* password,
                                          const SealRandomValues& values);

// X = HeaderIv || 16 zero bytes; PasswordKeyIterations (8192) times
// X = SHA-256(X || password); the key is X.
void DerivePasswordKey(const std::uint8_t headerIv[16], const char* password, std::uint8_t passwordKey[32]);

// Copies text bytes from *cursor (an index into text, 0 at the start) into
// destination until a NUL or limit bytes, moves the cursor past them, writes a NUL
// behind them and returns their number. destination holds limit + 1 bytes.
std::uint32_t ReadTextChunk(const char* text, std::uint32_t* cursor, char* destination, std::uint32_t limit);

// Opens rows 0..rowCount-1 into output (outputCapacity bytes, NUL included, at least
// 10015) and returns 0; or puts the too-short or the altered message there and
// returns -1. The BodyMac is compared in constant time over all 32 bytes. The table
// is only read.
int OpenPasswordLayer(BlockTable table, char* output, const char* password, std::uint32_t rowCount,
                      std::uint32_t outputCapacity);

}  // namespace tessarine
