#include "envelope/password_layer.h"

namespace tessarine {}  // namespace tessarine
