// The Windows side of HardenProcess, as calls a test can stand in for. Plain types
// only, so this header brings in no Windows header: in the 64-bit build WINAPI is
// the one calling convention, BOOL is int, DWORD unsigned long and SIZE_T size_t, so
// these are the system's own signatures.
#pragma once

#include <cstddef>

namespace tessarine {

struct WindowsHardeningCalls {
  // Each is nullptr where this Windows lacks it: SetDefaultDllDirectories before
  // Windows 8 (or 7 without its update), SetProcessMitigationPolicy before Windows 8.
  int (*setDefaultDllDirectories)(unsigned long directoryFlags);
  int (*setDllDirectory)(const wchar_t* path);
  int (*setProcessMitigationPolicy)(int policy, void* buffer, std::size_t length);
};

// The calls HardenProcess makes, in its order: libraries loaded later come from the
// system folder only, the program's own folder and the current one out of every
// search; then the mitigation policies, one call each: no dynamic code, no extension
// points (no AppInit DLLs, global hooks or legacy IMEs loaded in), no images from
// remote shares or of low integrity, an exception on any invalid handle. A refused
// or missing call leaves the others to run.
void HardenProcessWith(const WindowsHardeningCalls& calls);

}  // namespace tessarine
