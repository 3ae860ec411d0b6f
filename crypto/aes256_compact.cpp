#include "crypto/aes256_compact.h"

namespace tessarine {}  // namespace tessarine
