// The random source's platform steps on Linux: getrandom(2), which draws from the
// kernel's cryptographic generator and needs no handle.
#include <sys/random.h>

#include <cerrno>

#include "crypto/random_source.h"

namespace tessarine {

namespace {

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
  *handle = 1;
  return RandomAcquireResult::Acquired;
}

bool LinuxFill(std::uintptr_t, std::uint8_t bytes[32]) {
  std::size_t filled = 0;
  while (filled < 32) {
    const ssize_t got = getrandom(bytes + filled, 32 - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    filled += static_cast<std::size_t>(got);
  }
  return true;
}

void LinuxRelease(std::uintptr_t) {}

const RandomPlatform linuxPlatform = {LinuxAcquire, LinuxFill, LinuxRelease};

}  // namespace

const RandomPlatform& SystemRandomPlatform() { return linuxPlatform; }

}  // namespace tessarine
