// Windows writes no core files of its own; the command buffers are locked by the heap
// layer (memory_lock_win32.cpp).
#include "runtime/process_hardening.h"

namespace tessarine {

void HardenProcess() {}

}  // namespace tessarine
