// Windows writes no core files of its own; the command buffers are locked by the heap
// layer (memory_lock_win32.cpp). What is left is where the process loads code from.
#include "runtime/process_hardening_win32.h"

#include <windows.h>

#include "runtime/process_hardening.h"

namespace tessarine {

namespace {

template <typename Call>
Call Resolve(HMODULE module, const char* name) {
  // Through void (*)(), which any function pointer type may be cast to and from.
  return reinterpret_cast<Call>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// Every policy set here is one DWORD of flags, and the system takes only that size.
// The flags come from the structures' own bit fields, but this compiler's headers
// make one of them longer than a DWORD.
void SetPolicy(const WindowsHardeningCalls& calls, PROCESS_MITIGATION_POLICY which, DWORD flags) {
  (void)calls.setProcessMitigationPolicy(which, &flags, sizeof flags);
}

}  // namespace

void HardenProcessWith(const WindowsHardeningCalls& calls) {
  if (calls.setDefaultDllDirectories != nullptr) {
    (void)calls.setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  }
  if (calls.setDllDirectory != nullptr) {
    (void)calls.setDllDirectory(L"");
  }
  if (calls.setProcessMitigationPolicy == nullptr) {
    return;
  }
  PROCESS_MITIGATION_DYNAMIC_CODE_POLICY dynamicCode = {};
  dynamicCode.ProhibitDynamicCode = 1;
  SetPolicy(calls, ProcessDynamicCodePolicy, dynamicCode.Flags);
  PROCESS_MITIGATION_EXTENSION_POINT_DISABLE_POLICY extensionPoints = {};
  extensionPoints.DisableExtensionPoints = 1;
  SetPolicy(calls, ProcessExtensionPointDisablePolicy, extensionPoints.Flags);
  PROCESS_MITIGATION_IMAGE_LOAD_POLICY imageLoad = {};
  imageLoad.NoRemoteImages = 1;
  imageLoad.NoLowMandatoryLabelImages = 1;
  SetPolicy(calls, ProcessImageLoadPolicy, imageLoad.Flags);
  PROCESS_MITIGATION_STRICT_HANDLE_CHECK_POLICY strictHandles = {};
  strictHandles.RaiseExceptionOnInvalidHandleReference = 1;
  strictHandles.HandleExceptionsPermanentlyEnabled = 1;
  SetPolicy(calls, ProcessStrictHandleCheckPolicy, strictHandles.Flags);
}

void HardenProcess() {
  // Each looked up by name, so that the program still starts on a Windows without it.
  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  const WindowsHardeningCalls calls = {
      Resolve<decltype(WindowsHardeningCalls::setDefaultDllDirectories)>(kernel, "SetDefaultDllDirectories"),
      Resolve<decltype(WindowsHardeningCalls::setDllDirectory)>(kernel, "SetDllDirectoryW"),
      Resolve<decltype(WindowsHardeningCalls::setProcessMitigationPolicy)>(kernel, "SetProcessMitigationPolicy"),
  };
  HardenProcessWith(calls);
}

}  // namespace tessarine
