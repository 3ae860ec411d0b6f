// The platform steps behind the heap's arena (memory_lock_<platform>.cpp): one region
// of pages between two guard pages, kept out of swap and core dumps as far as the
// system allows. The arena makes these calls once, when it is set up; blocks come and
// go inside the region with no call at all.
#pragma once

#include <cstddef>

namespace tessarine {

enum class PageLockResult {
  Locked,       // out of swap, and out of core dumps where the system has them
  Refused,      // the system refused the lock (a lock limit, a working-set quota)
  Unsupported,  // the platform has no swap or dump of its own to keep the pages from
};

struct SecretPagesPlatform {
  std::size_t (*pageSize)();
  // length bytes (a multiple of the page size) of zero-filled, writable memory with an
  // inaccessible guard page right before and right after it, or nullptr.
  void* (*map)(std::size_t length);
  PageLockResult (*lock)(void* start, std::size_t length);
  // Gives back what map returned, guard pages and lock included.
  void (*unmap)(void* start, std::size_t length);
};

// The platform's own steps.
const SecretPagesPlatform& SystemSecretPages();

}  // namespace tessarine
