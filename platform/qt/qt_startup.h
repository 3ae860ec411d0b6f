// The start-up of the Linux window. Qt widgets need nothing of the platform made
// ready beforehand; the dialog is the main window, run by its own loop.
#pragma once

#include "app/main_dialog.h"

namespace tessarine {

class QtStartupPlatform : public StartupPlatform {
 public:
  bool PreparePlatform() override { return true; }
  // -1, with one line on stderr, when no window can be made; otherwise the
  // dialog's result.
  int RunDialog() override;
};

}  // namespace tessarine
