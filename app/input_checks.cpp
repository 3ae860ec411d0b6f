#include "app/input_checks.h"

namespace tessarine {}  // namespace tessarine
