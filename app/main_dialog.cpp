#include "app/main_dialog.h"

#include "app/commands.h"
#include "resources/control_ids.h"

namespace tessarine {

bool MainDialogDispatch(DialogInterface& dialog, DialogCloser& closer, const DialogEvent& event) {
  switch (event.kind) {
    case DialogEventKind::Opened:
    case DialogEventKind::Resized:
      return true;
    case DialogEventKind::CloseAsked:
      closer.EndDialog(0);
      return true;
    case DialogEventKind::Command:
      switch (event.controlId) {
        case ID_ENCRYPT_BUTTON:
          RunEncryptCommand(dialog);
          break;
        case ID_DECRYPT_BUTTON:
          RunDecryptCommand(dialog);
          break;
        default:
          break;
      }
      return false;
  }
  return false;
}

int RunStartup(StartupPlatform& platform) {
  if (!platform.PreparePlatform()) {
    return 0;
  }
  return platform.RunDialog();
}

}  // namespace tessarine
