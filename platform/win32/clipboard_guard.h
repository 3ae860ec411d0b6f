// What the Text-to-Encrypt box copies, a text or an opened one, does not go to
// clipboard monitors, history or the cloud, and does not stay: its copy (Ctrl+C,
// Ctrl+X, the box's menu) is made here, with the formats that keep it out of
// clipboard history, away from monitoring programs and off the cloud clipboard, and
// 30 seconds after the copy, or when the dialog closes, it is cleared if the
// clipboard still holds it. The Password and PassCode boxes copy nothing. A copy of
// the armored block is an ordinary one and stays. The dialog procedure is not
// involved: the boxes are subclassed.
#pragma once

#include <windows.h>

namespace tessarine {

inline constexpr UINT ClipboardClearDelayMilliseconds = 30000;

// Subclasses the Password, PassCode and Text-to-Encrypt boxes; called once, on
// WM_INITDIALOG.
void GuardClipboardOfTextBoxes(HWND dialog);

}  // namespace tessarine
