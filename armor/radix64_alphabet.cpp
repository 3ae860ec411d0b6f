#include "armor/radix64_alphabet.h"

namespace tessarine {}  // namespace tessarine
