// The start-up steps of the Linux window. Qt widgets need no common-controls set-up
// and no class registration; the dialog is the main window, run by its own loop.
#pragma once

#include "app/main_dialog.h"

namespace tessarine {

class QtStartupPlatform : public StartupPlatform {
 public:
  void InitCommonControls() override {}
  bool QueryDialogClass() override { return true; }
  bool RegisterDialogClass() override { return true; }
  // -1, with one line on stderr, when no window can be made; otherwise the
  // dialog's result.
  int RunDialog() override;
};

}  // namespace tessarine
