// A command's result replaces an edit box's text as the edit control's own
// undoable replacement, so that one Undo (Ctrl+Z, or Undo in the box's menu)
// brings back what the box held before.
#pragma once

#include <windows.h>

namespace tessarine {

// Replaces the whole text of the dialog's control with text and shows it from its
// first line, as SetDlgItemTextA would; an edit box keeps the old text for Undo.
// Any other control has its text set.
void ReplaceTextUndoably(HWND dialog, int controlId, const char* text);

}  // namespace tessarine
