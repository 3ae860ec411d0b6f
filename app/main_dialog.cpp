#include "app/main_dialog.h"

namespace tessarine {}  // namespace tessarine
