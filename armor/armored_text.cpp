#include "armor/armored_text.h"

namespace tessarine {}  // namespace tessarine
