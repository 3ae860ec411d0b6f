#include "armor/radix64.h"

namespace tessarine {}  // namespace tessarine
