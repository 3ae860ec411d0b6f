// Builds for processors without sibling engines (the page's WebAssembly): only the
// portable tables exist.
#include "crypto/engine_table.h"

namespace tessarine {

const Sha256Engine* HardwareSha256Engine() { return nullptr; }

const AesEngine* HardwareAesEngine() { return nullptr; }

const CompactAes256Engine* HardwareCompactAes256Engine() { return nullptr; }

}  // namespace tessarine
