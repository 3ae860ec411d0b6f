/*
 * Sorts a window message into one of four dialog events and passes it to the shared dispatch,
 * whose yes or no becomes the dialog procedure's result.
 */
#include "platform/win32/dialog_messages.h"

namespace tessarine {

bool DialogEventOfMessage(UINT message, WPARAM wParam, DialogEvent* event) {
  switch (message) {
    case WM_INITDIALOG:
      *event = {DialogEventKind::Opened, 0};
      return true;
    case WM_SIZE:
      *event = {DialogEventKind::Resized, 0};
      return true;
    case WM_CLOSE:
      *event = {DialogEventKind::CloseAsked, 0};
      return true;
    case WM_COMMAND:
      *event = {DialogEventKind::Command, LOWORD(wParam)};
      return true;
    default:
      return false;
  }
}

INT_PTR AnswerDialogMessage(DialogInterface& dialog, DialogCloser& closer, UINT message, WPARAM wParam) {
  DialogEvent event = {};
  if (!DialogEventOfMessage(message, wParam, &event)) {
    // The default case writes nothing, so event is still zeroed here and must not be dispatched.
    return FALSE;
  }
  return MainDialogDispatch(dialog, closer, event) ? TRUE : FALSE;
}

}  // namespace tessarine
