#include "platform/win32/accessible_names.h"

#include <objbase.h>

namespace tessarine {

namespace {

constexpr std::size_t LongestNameLength = 32;

// The service and the COM apartment that hold the one dialog's annotations.
struct Annotations {
  IAccPropServices* services = nullptr;
  bool comStarted = false;
};

Annotations& DialogAnnotations() {
  static Annotations annotations;
  return annotations;
}

}  // namespace

void AnnotateAccessibleNames(HWND dialog, IAccPropServices& services, HRESULT (&results)[AccessibleBoxCount]) {
  for (std::size_t index = 0; index < AccessibleBoxCount; ++index) {
    const AccessibleBoxName& box = AccessibleBoxNames[index];
    // The names are ASCII.
    wchar_t name[LongestNameLength + 1] = {};
    for (std::size_t i = 0; i < LongestNameLength && box.name[i] != '\0'; ++i) {
      name[i] = static_cast<wchar_t>(box.name[i]);
    }
    HWND control = GetDlgItem(dialog, box.controlId);
    results[index] = control != nullptr ? services.SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT),
                                                                  CHILDID_SELF, PROPID_ACC_NAME, name)
                                        : E_INVALIDARG;
  }
}

void GiveAccessibleNames(HWND dialog) {
  Annotations& annotations = DialogAnnotations();
  if (annotations.services != nullptr) return;
  const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  annotations.comStarted = SUCCEEDED(started);
  void* services = nullptr;
  if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                              &services))) {
    ClearAccessibleNames(dialog);
    return;
  }
  annotations.services = static_cast<IAccPropServices*>(services);
  HRESULT results[AccessibleBoxCount];
  AnnotateAccessibleNames(dialog, *annotations.services, results);
}

void ClearAccessibleNames(HWND dialog) {
  Annotations& annotations = DialogAnnotations();
  if (annotations.services != nullptr) {
    MSAAPROPID name = PROPID_ACC_NAME;
    for (const AccessibleBoxName& box : AccessibleBoxNames) {
      if (HWND control = GetDlgItem(dialog, box.controlId)) {
        annotations.services->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &name, 1);
      }
    }
    annotations.services->Release();
    annotations.services = nullptr;
  }
  if (annotations.comStarted) {
    CoUninitialize();
    annotations.comStarted = false;
  }
}

}  // namespace tessarine
