#include <cstdlib>

#include "crypto/engine_choice.h"
#include "crypto/engine_table.h"

namespace tessarine {

const char* ReadCryptoEngineVariable() { return std::getenv(CryptoEngineVariable); }

}  // namespace tessarine
