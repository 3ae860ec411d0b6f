// Inside crypto/ only, for the x86-64 sibling engines: the target attributes that
// compile single functions for the instructions (so the program still starts on any
// x86-64), what cpuid reports of them, and the shuffle that turns the contexts'
// big-endian words into the byte order the instructions take.
#pragma once

#include <immintrin.h>

// aesenc and friends; the table engine's word shuffle is SSSE3.
#define TESSARINE_TARGET_X86_AES [[gnu::target("aes,ssse3")]]
// The compact AES-256 needs nothing beyond AES-NI and SSE2.
#define TESSARINE_TARGET_X86_AES_ONLY [[gnu::target("aes")]]
// sha256rnds2 and friends, with SSSE3 shuffles and an SSE4.1 blend.
#define TESSARINE_TARGET_X86_SHA [[gnu::target("sha,sse4.1,ssse3")]]

namespace tessarine {

struct X86Features {
  bool ssse3;
  bool sse41;
  bool aesNi;
  bool shaNi;
};

// cpuid, asked once (processor_x86.cpp).
const X86Features& X86ProcessorFeatures();

// Reverses the bytes of each 32-bit lane (SSE2, so every engine can take it).
inline __m128i X86WordSwapMask() {
  return _mm_set_epi8(12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3);
}

}  // namespace tessarine
