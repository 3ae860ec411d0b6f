// The processor's features on arm64 Linux, as the kernel reports them in the
// auxiliary vector: no instruction probes, which would fault where they are missing.
#include <asm/hwcap.h>
#include <sys/auxv.h>

#include "crypto/arm64_target.h"

namespace tessarine {

const Arm64Features& Arm64ProcessorFeatures() {
  static const Arm64Features features = [] {
    const unsigned long capabilities = getauxval(AT_HWCAP);
    return Arm64Features{(capabilities & HWCAP_AES) != 0, (capabilities & HWCAP_SHA2) != 0};
  }();
  return features;
}

}  // namespace tessarine
