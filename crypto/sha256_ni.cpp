// The SHA-256 compression on the SHA extensions (sha256rnds2, sha256msg1,
// sha256msg2), with SSSE3 and SSE4.1 shuffles. Only the functions of this file are
// compiled for those instructions, and its table is offered only where cpuid reports
// them. The results are those of the portable compression.
#include "crypto/engine_table.h"
#include "crypto/sha256_round_constants.h"
#include "crypto/x86_target.h"

namespace tessarine {

namespace {

// Four rounds: the message words plus their constants, two rounds per sha256rnds2;
// the second takes the upper two words.
#define TESSARINE_SHA_FOUR_ROUNDS(message, group)                                                              \
  do {                                                                                                        \
    const __m128i sum = _mm_add_epi32(                                                                        \
        message, _mm_load_si128(reinterpret_cast<const __m128i*>(Sha256RoundConstants + 4 * (group))));       \
    cdgh = _mm_sha256rnds2_epu32(cdgh, abef, sum);                                                            \
    abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(sum, 0x0e));                                   \
  } while (false)

// Schedule words t..t+3 from the four groups before them: sha256msg1 adds sigma0 of
// the next words to the oldest, the words t-7..t-4 are added, sha256msg2 adds sigma1.
#define TESSARINE_SHA_SCHEDULE(oldest, older, old, newest) \
  oldest = _mm_sha256msg2_epu32(                           \
      _mm_add_epi32(_mm_sha256msg1_epu32(oldest, older), _mm_alignr_epi8(newest, old, 4)), newest)

TESSARINE_TARGET_X86_SHA void CompressShaNi(Sha256Context& context, const std::uint8_t block[64]) {
  // Message words are big-endian: reverse the bytes of each 32-bit lane.
  const __m128i byteSwap = X86WordSwapMask();

  // The instructions keep the state as A B E F and C D G H.
  const __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(context.state));
  const __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(context.state + 4));
  const __m128i cdab = _mm_shuffle_epi32(dcba, 0xb1);
  const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1b);
  __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
  __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xf0);
  const __m128i abefStart = abef;
  const __m128i cdghStart = cdgh;

  const auto* words = reinterpret_cast<const __m128i*>(block);
  __m128i m0 = _mm_shuffle_epi8(_mm_loadu_si128(words), byteSwap);
  __m128i m1 = _mm_shuffle_epi8(_mm_loadu_si128(words + 1), byteSwap);
  __m128i m2 = _mm_shuffle_epi8(_mm_loadu_si128(words + 2), byteSwap);
  __m128i m3 = _mm_shuffle_epi8(_mm_loadu_si128(words + 3), byteSwap);

  TESSARINE_SHA_FOUR_ROUNDS(m0, 0);
  TESSARINE_SHA_FOUR_ROUNDS(m1, 1);
  TESSARINE_SHA_FOUR_ROUNDS(m2, 2);
  TESSARINE_SHA_FOUR_ROUNDS(m3, 3);
  for (int group = 4; group < 16; group += 4) {
    TESSARINE_SHA_SCHEDULE(m0, m1, m2, m3);
    TESSARINE_SHA_FOUR_ROUNDS(m0, group);
    TESSARINE_SHA_SCHEDULE(m1, m2, m3, m0);
    TESSARINE_SHA_FOUR_ROUNDS(m1, group + 1);
    TESSARINE_SHA_SCHEDULE(m2, m3, m0, m1);
    TESSARINE_SHA_FOUR_ROUNDS(m2, group + 2);
    TESSARINE_SHA_SCHEDULE(m3, m0, m1, m2);
    TESSARINE_SHA_FOUR_ROUNDS(m3, group + 3);
  }

  abef = _mm_add_epi32(abef, abefStart);
  cdgh = _mm_add_epi32(cdgh, cdghStart);
  const __m128i feba = _mm_shuffle_epi32(abef, 0x1b);
  const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xb1);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(context.state), _mm_blend_epi16(feba, dchg, 0xf0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(context.state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

#undef TESSARINE_SHA_SCHEDULE
#undef TESSARINE_SHA_FOUR_ROUNDS

const Sha256Engine shaNiEngine = {"SHA extensions", CompressShaNi};

}  // namespace

const Sha256Engine* HardwareSha256Engine() {
  const X86Features& features = X86ProcessorFeatures();
  return features.shaNi && features.ssse3 && features.sse41 ? &shaNiEngine : nullptr;
}

}  // namespace tessarine
