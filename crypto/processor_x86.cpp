// The processor's features on x86-64, from cpuid: leaf 1 for SSSE3, SSE4.1 and AES-NI,
// leaf 7 for the SHA extensions.
#include <cpuid.h>

#include <cstdlib>

#include "crypto/engine_table.h"

namespace tessarine {

ProcessorFeatures ProbeProcessor() {
  ProcessorFeatures features{};
  unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0) {
    features.ssse3 = (ecx & bit_SSSE3) != 0;
    features.sse41 = (ecx & bit_SSE4_1) != 0;
    features.aesNi = (ecx & bit_AES) != 0;
  }
  if (__get_cpuid_max(0, nullptr) >= 7) {
    __cpuid_count(7, 0, eax, ebx, ecx, edx);
    features.shaNi = (ebx & bit_SHA) != 0;
  }
  return features;
}

const char* ReadCryptoEngineVariable() { return std::getenv(CryptoEngineVariable); }

}  // namespace tessarine
