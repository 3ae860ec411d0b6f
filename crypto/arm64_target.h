// Inside crypto/ only, for the arm64 sibling engines: the target attributes that
// compile single functions for the ARMv8 cryptography extensions (so the program still
// starts on an arm64 processor without them) and what the kernel reports of them.
#pragma once

#include <arm_neon.h>

// GCC 12's arm_neon.h offers the AES and the SHA-2 intrinsics together, under the
// "crypto" extension; each engine is still offered only where the kernel reports its
// own instructions, and the compiler emits neither kind on its own.
#define TESSARINE_TARGET_ARM_AES [[gnu::target("+crypto")]]
#define TESSARINE_TARGET_ARM_SHA2 [[gnu::target("+crypto")]]

namespace tessarine {

struct Arm64Features {
  bool aes;
  bool sha2;
};

// getauxval(AT_HWCAP), asked once (processor_arm64.cpp).
const Arm64Features& Arm64ProcessorFeatures();

}  // namespace tessarine
