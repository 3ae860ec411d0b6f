// What the dialog's boxes copy does not go to clipboard monitors and history, and
// does not stay: each box's copy (Ctrl+C, Ctrl+X, the box's menu) is made here, with
// the formats that keep it out of clipboard history and away from monitoring
// programs, and 30 seconds after the copy, or when the dialog closes, it
// is cleared if the clipboard still holds it. The dialog procedure is not involved:
// the boxes are subclassed.
#pragma once

#include <windows.h>

namespace tessarine {

inline constexpr UINT ClipboardClearDelayMilliseconds = 30000;

// Subclasses every edit box of the dialog; called once, on WM_INITDIALOG.
void GuardClipboardOfEditBoxes(HWND dialog);

}  // namespace tessarine
