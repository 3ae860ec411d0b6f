#include "crypto/hmac_sha256.h"

namespace tessarine {}  // namespace tessarine
