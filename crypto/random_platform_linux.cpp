// The random source's platform steps on Linux: getrandom(2), which draws from the
// kernel's cryptographic generator and needs no handle. The bytes of many fills come
// from one call (random_pool.h).
#include <sys/random.h>

#include <cerrno>

#include "crypto/random_pool.h"
#include "crypto/random_source.h"

namespace tessarine {

namespace {

// One open source at a time; its pool exists from the acquisition to the release.
RandomPool* pool = nullptr;

RandomAcquireResult LinuxAcquire(std::uintptr_t* handle, bool) {
  // Probe once so that a kernel without getrandom fails at acquisition, as a
  // provider that cannot be had does, rather than at the first draw.
  unsigned char probe;
  ssize_t got;
  do {
    got = getrandom(&probe, 1, GRND_NONBLOCK);
  } while (got < 0 && errno == EINTR);
  if (got < 0 && errno == ENOSYS) {
    return RandomAcquireResult::Failed;
  }
  probe = 0;
  pool = RandomPoolOpen();
  if (pool == nullptr) {
    return RandomAcquireResult::Failed;
  }
  *handle = 1;
  return RandomAcquireResult::Acquired;
}

// A request above 256 bytes may be cut short by a signal; the rest is asked for again.
bool GetRandomBytes(std::uint8_t* bytes, std::size_t length) {
  std::size_t filled = 0;
  while (filled < length) {
    const ssize_t got = getrandom(bytes + filled, length - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    filled += static_cast<std::size_t>(got);
  }
  return true;
}

bool LinuxFill(std::uintptr_t, std::uint8_t bytes[32]) { return RandomPoolTake(*pool, bytes, GetRandomBytes); }

void LinuxRelease(std::uintptr_t) { RandomPoolClose(pool); }

const RandomPlatform linuxPlatform = {LinuxAcquire, LinuxFill, LinuxRelease};

}  // namespace

const RandomPlatform& SystemRandomPlatform() { return linuxPlatform; }

}  // namespace tessarine
