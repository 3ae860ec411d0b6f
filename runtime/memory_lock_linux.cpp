// Page locking on Linux: mlock keeps the pages out of swap, MADV_DONTDUMP keeps them
// out of core dumps. A lock limit (RLIMIT_MEMLOCK) may refuse the first; both are
// best effort and their results are not needed.
#include <sys/mman.h>
#include <unistd.h>

#include "runtime/memory_lock.h"

namespace tessarine {

std::size_t PlatformPageSize() {
  static const long pageSize = sysconf(_SC_PAGESIZE);
  return pageSize > 0 ? static_cast<std::size_t>(pageSize) : 0;
}

void PlatformLockPages(void* start, std::size_t length) {
  (void)mlock(start, length);
  (void)madvise(start, length, MADV_DONTDUMP);
}

void PlatformUnlockPages(void* start, std::size_t length) {
  (void)munlock(start, length);
  (void)madvise(start, length, MADV_DODUMP);
}

}  // namespace tessarine
