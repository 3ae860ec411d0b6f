// The dialog manager's messages as the main dialog's events, and the dispatch's
// answer as the dialog procedure's result.
#pragma once

#include <windows.h>

#include "app/main_dialog.h"

namespace tessarine {

// The event of a message to the main dialog: WM_INITDIALOG, WM_SIZE, WM_CLOSE, and
// WM_COMMAND with the control's identifier in the low word of wParam (the
// notification code in the high word is ignored). False for every other message,
// which the dialog leaves to the dialog manager.
bool DialogEventOfMessage(UINT message, WPARAM wParam, DialogEvent* event);

// MainDialogProc's whole answer: the dispatch's for the dialog's events (TRUE when it
// answered), FALSE for the other messages.
INT_PTR AnswerDialogMessage(DialogInterface& dialog, DialogCloser& closer, UINT message, WPARAM wParam);

}  // namespace tessarine
