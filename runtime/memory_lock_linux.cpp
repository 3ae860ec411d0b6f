// The arena's pages on Linux: one anonymous mapping, its first and last page made
// inaccessible as guards; mlock keeps the rest out of swap and MADV_DONTDUMP out of
// core dumps. A lock limit (RLIMIT_MEMLOCK) may refuse the lock; the exclusion from
// dumps is asked for all the same.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "runtime/memory_lock.h"

namespace tessarine {

namespace {

std::size_t LinuxPageSize() {
  static const long pageSize = sysconf(_SC_PAGESIZE);
  return pageSize > 0 ? static_cast<std::size_t>(pageSize) : 4096;
}

void* LinuxMap(std::size_t length) {
  const std::size_t page = LinuxPageSize();
  void* whole = mmap(nullptr, length + 2 * page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (whole == MAP_FAILED) {
    return nullptr;
  }
  auto* inner = static_cast<std::uint8_t*>(whole) + page;
  if (mprotect(inner, length, PROT_READ | PROT_WRITE) != 0) {
    (void)munmap(whole, length + 2 * page);
    return nullptr;
  }
  return inner;
}

PageLockResult LinuxLock(void* start, std::size_t length) {
  (void)madvise(start, length, MADV_DONTDUMP);
  return mlock(start, length) == 0 ? PageLockResult::Locked : PageLockResult::Refused;
}

void LinuxUnmap(void* start, std::size_t length) {
  const std::size_t page = LinuxPageSize();
  (void)munmap(static_cast<std::uint8_t*>(start) - page, length + 2 * page);
}

const SecretPagesPlatform linuxPages = {LinuxPageSize, LinuxMap, LinuxLock, LinuxUnmap};

}  // namespace

const SecretPagesPlatform& SystemSecretPages() { return linuxPages; }

}  // namespace tessarine
