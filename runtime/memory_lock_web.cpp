// The page's memory is the browser's: there is no swap or dump to keep it from.
#include "runtime/memory_lock.h"

namespace tessarine {

std::size_t PlatformPageSize() { return 0; }
void PlatformLockPages(void*, std::size_t) {}
void PlatformUnlockPages(void*, std::size_t) {}

}  // namespace tessarine
