// Page locking on Windows: VirtualLock keeps the pages in physical memory. A process
// may lock only a few pages below its minimum working set, so the first refusal
// raises the working set once and tries again. Best effort throughout.
#include <windows.h>

#include "runtime/memory_lock.h"

namespace tessarine {

namespace {

// Room for the pages of one command, and more.
constexpr SIZE_T WorkingSetGrowth = 4 * 1024 * 1024;
bool workingSetGrown = false;

}  // namespace

std::size_t PlatformPageSize() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwPageSize;
}

void PlatformLockPages(void* start, std::size_t length) {
  if (VirtualLock(start, length) || workingSetGrown) {
    return;
  }
  workingSetGrown = true;
  SIZE_T minimum = 0;
  SIZE_T maximum = 0;
  const HANDLE process = GetCurrentProcess();
  if (GetProcessWorkingSetSize(process, &minimum, &maximum) &&
      SetProcessWorkingSetSize(process, minimum + WorkingSetGrowth, maximum + WorkingSetGrowth)) {
    VirtualLock(start, length);
  }
}

void PlatformUnlockPages(void* start, std::size_t length) { VirtualUnlock(start, length); }

}  // namespace tessarine
