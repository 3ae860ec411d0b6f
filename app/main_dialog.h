// The main dialog's message dispatch and the start-up order, shared by the front
// ends. Message numbers and results are those of the Windows dialog manager.
#pragma once

#include <cstdint>

#include "app/dialog.h"

namespace tessarine {

inline constexpr std::uint32_t DialogMessageSize = 0x0005;        // WM_SIZE
inline constexpr std::uint32_t DialogMessageClose = 0x0010;       // WM_CLOSE
inline constexpr std::uint32_t DialogMessageInitDialog = 0x0110;  // WM_INITDIALOG
inline constexpr std::uint32_t DialogMessageCommand = 0x0111;     // WM_COMMAND
inline constexpr std::uint32_t DialogCommandOk = 1;               // IDOK
inline constexpr std::uint32_t DialogCommandCancel = 2;           // IDCANCEL

class DialogCloser {
 public:
  virtual ~DialogCloser() = default;
  // EndDialog with the given result.
  virtual void EndDialog(int result) = 0;
};

// MainDialogProc's table: true (TRUE) for WM_INITDIALOG, WM_SIZE and WM_CLOSE (which
// ends the dialog with 0); the two buttons, compared on the low word of wParam, run
// their command and give false, as does every other command and message.
bool MainDialogDispatch(DialogInterface& dialog, DialogCloser& closer, std::uint32_t message, std::uintptr_t wParam);

// The platform steps of start-up.
class StartupPlatform {
 public:
  virtual ~StartupPlatform() = default;
  virtual void InitCommonControls() = 0;
  // The platform's predefined dialog class could be queried.
  virtual bool QueryDialogClass() = 0;
  // Instance, icon and class name set, class registered.
  virtual bool RegisterDialogClass() = 0;
  // Runs the modal dialog; its result becomes the exit code (-1 when it cannot be made).
  virtual int RunDialog() = 0;
};

// The window's start-up in its order, once StartCore has run (so the radix-64
// alphabet is installed before the dialog opens): common controls, dialog class
// queried and registered (0 at once if either fails), the dialog run.
int RunStartup(StartupPlatform& platform);

}  // namespace tessarine
