// The main dialog's events and the start-up order, shared by the front ends. Each
// front end turns what its window system reports into these events; the answers are
// the dispatch's, the same for every window.
#pragma once

#include "app/dialog.h"

namespace tessarine {

enum class DialogEventKind {
  Opened,      // the dialog has been made and is about to show
  Resized,     // the dialog's size changed
  CloseAsked,  // the user asked to close the dialog (its close box, Alt+F4)
  Command,     // a control's command: a button clicked, or its key
};

struct DialogEvent {
  DialogEventKind kind;
  int controlId;  // the control of a command; 0 for the other events
};

class DialogCloser {
 public:
  virtual ~DialogCloser() = default;
  // Ends the dialog; result becomes the program's exit code.
  virtual void EndDialog(int result) = 0;
};

// The dialog's answer to an event: true when the dialog answered it itself (Opened,
// Resized; CloseAsked, which ends the dialog with 0), false when the window system
// may go on with its own handling. Opened answered true lets the window give the
// first control in tab order the focus. The two buttons' commands run their command
// and give false, as does a command of any other control.
bool MainDialogDispatch(DialogInterface& dialog, DialogCloser& closer, const DialogEvent& event);

// The platform's part of start-up.
class StartupPlatform {
 public:
  virtual ~StartupPlatform() = default;
  // Makes ready what the platform needs before a dialog can be made; false when it
  // cannot, and the program then ends at once with 0.
  virtual bool PreparePlatform() = 0;
  // Runs the modal dialog; its result becomes the exit code (-1 when it cannot be made).
  virtual int RunDialog() = 0;
};

// The window's start-up in its order, once StartCore has run (so the radix-64
// alphabet is installed before the dialog opens): the platform prepared (0 at once if
// that fails), the dialog run.
int RunStartup(StartupPlatform& platform);

}  // namespace tessarine
