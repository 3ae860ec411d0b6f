// Keeps the pages that hold a secret block in memory (out of swap) and out of core
// dumps, as far as the system allows. Best effort: a refusal (a lock limit, a system
// without the call) leaves the block as usable as before and changes nothing else.
#pragma once

#include <cstddef>

namespace tessarine {

// Called by the heap layer for every block it hands out and takes back. Locking works
// on whole pages and does not nest, so pages are counted: a page shared by several
// blocks is unlocked only when the last of them is released.
void LockBlockPages(const void* block, std::size_t size);
void UnlockBlockPages(const void* block, std::size_t size);

// The platform steps, one page range at a time (memory_lock_<platform>.cpp).
std::size_t PlatformPageSize();
void PlatformLockPages(void* start, std::size_t length);
void PlatformUnlockPages(void* start, std::size_t length);

}  // namespace tessarine
