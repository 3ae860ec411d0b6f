// Tessarine on Linux: the start-up of the Windows program with the Qt window in the
// dialog's place. The command line is ignored.
#include "app/main_dialog.h"
#include "platform/qt/qt_startup.h"
#include "runtime/process_hardening.h"

int main() {
  // Before the first text or credential can reach memory: no core dump holds them.
  tessarine::HardenProcess();
  tessarine::QtStartupPlatform platform;
  return tessarine::RunStartup(platform);
}
