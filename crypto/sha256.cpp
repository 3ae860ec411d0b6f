#include "crypto/sha256.h"

namespace tessarine {}  // namespace tessarine
