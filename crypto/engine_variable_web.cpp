// The page's module has no environment: the processor decides.
#include "crypto/engine_table.h"

namespace tessarine {

const char* ReadCryptoEngineVariable() { return nullptr; }

}  // namespace tessarine
