#include "envelope/block_table.h"

namespace tessarine {}  // namespace tessarine
