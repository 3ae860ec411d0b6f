#include "app/commands.h"

namespace tessarine {}  // namespace tessarine
