#include "platform/win32/undoable_text.h"

namespace tessarine {

namespace {

bool IsEditControl(HWND control) {
  char className[16] = {};
  return GetClassNameA(control, className, sizeof(className)) != 0 && lstrcmpiA(className, "Edit") == 0;
}

}  // namespace

void ReplaceTextUndoably(HWND dialog, int controlId, const char* text) {
  const HWND control = GetDlgItem(dialog, controlId);
  if (control == nullptr || !IsEditControl(control)) {
    SetDlgItemTextA(dialog, controlId, text);
    return;
  }
  SendMessageA(control, EM_SETSEL, 0, -1);
  SendMessageA(control, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
  // The replacement leaves the caret behind the new text; a replaced box shows its
  // text from the first line.
  SendMessageA(control, EM_SETSEL, 0, 0);
  SendMessageA(control, EM_SCROLLCARET, 0, 0);
}

}  // namespace tessarine
