#include "app/main_dialog.h"

#include "app/commands.h"
#include "resources/control_ids.h"

namespace tessarine {

bool MainDialogDispatch(DialogInterface& dialog, DialogCloser& closer, std::uint32_t message, std::uintptr_t wParam) {
  switch (message) {
    case DialogMessageInitDialog:
    case DialogMessageSize:
      return true;
    case DialogMessageClose:
      closer.EndDialog(0);
      return true;
    case DialogMessageCommand:
      // Only the identifier in the low word counts; the notification code is ignored.
      switch (wParam & 0xFFFFu) {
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
    default:
      return false;
  }
}

int RunStartup(StartupPlatform& platform) {
  platform.InitCommonControls();
  if (!platform.QueryDialogClass() || !platform.RegisterDialogClass()) {
    return 0;
  }
  return platform.RunDialog();
}

}  // namespace tessarine
