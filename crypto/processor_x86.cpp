// The processor's features on x86-64, from cpuid: leaf 1 for SSSE3, SSE4.1 and AES-NI,
// leaf 7 for the SHA extensions.
#include <cpuid.h>

#include "crypto/x86_target.h"

namespace tessarine {
namespace {

X86Features Probe() {
  X86Features features{};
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

}  // namespace

const X86Features& X86ProcessorFeatures() {
  static const X86Features features = Probe();
  return features;
}

}  // namespace tessarine
