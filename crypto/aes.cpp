#include "crypto/aes.h"

namespace tessarine {}  // namespace tessarine
