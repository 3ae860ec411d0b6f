// Processors without hardware engines in this program (the page's WebAssembly):
// nothing to probe, and only the portable engines exist.
#include "crypto/engine_table.h"

namespace tessarine {

ProcessorFeatures ProbeProcessor() { return {}; }

const char* ReadCryptoEngineVariable() { return nullptr; }

const Sha256Engine* HardwareSha256Engine() { return nullptr; }

const AesEngine* HardwareAesEngine() { return nullptr; }

}  // namespace tessarine
