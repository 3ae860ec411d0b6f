// The arena's pages on Windows: one reservation, committed between two guard pages
// that stay reserved only, so that any access to them faults. VirtualLock keeps the
// committed pages in physical memory; a process may lock only a few pages below its
// minimum working set, so a first refusal raises the working set by the region's
// size and tries once more.
#include <windows.h>

#include <cstdint>

#include "runtime/memory_lock.h"

namespace tessarine {

namespace {

std::size_t Win32PageSize() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwPageSize;
}

void* Win32Map(std::size_t length) {
  const std::size_t page = Win32PageSize();
  void* whole = VirtualAlloc(nullptr, length + 2 * page, MEM_RESERVE, PAGE_NOACCESS);
  if (whole == nullptr) {
    return nullptr;
  }
  void* inner = VirtualAlloc(static_cast<std::uint8_t*>(whole) + page, length, MEM_COMMIT, PAGE_READWRITE);
  if (inner == nullptr) {
    VirtualFree(whole, 0, MEM_RELEASE);
  }
  return inner;
}

PageLockResult Win32Lock(void* start, std::size_t length) {
  if (VirtualLock(start, length)) {
    return PageLockResult::Locked;
  }
  SIZE_T minimum = 0;
  SIZE_T maximum = 0;
  const HANDLE process = GetCurrentProcess();
  if (GetProcessWorkingSetSize(process, &minimum, &maximum) &&
      SetProcessWorkingSetSize(process, minimum + length, maximum + length) && VirtualLock(start, length)) {
    return PageLockResult::Locked;
  }
  return PageLockResult::Refused;
}

void Win32Unmap(void* start, std::size_t) {
  VirtualFree(static_cast<std::uint8_t*>(start) - Win32PageSize(), 0, MEM_RELEASE);
}

const SecretPagesPlatform win32Pages = {Win32PageSize, Win32Map, Win32Lock, Win32Unmap};

}  // namespace

const SecretPagesPlatform& SystemSecretPages() { return win32Pages; }

}  // namespace tessarine
