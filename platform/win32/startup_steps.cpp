/*
 * Runs the class set-up steps; InitCommonControls returns nothing, so cannot stop them.
 */
#include "platform/win32/startup_steps.h"

namespace tessarine {

bool PrepareDialogClass(Win32StartupSteps& steps) {
  steps.InitCommonControls();
  return steps.QueryDialogClass() && steps.RegisterDialogClass();
}

}  // namespace tessarine
