#include "envelope/passcode_layer.h"

namespace tessarine {}  // namespace tessarine
