// Tessarine on Linux: the start-up of the Windows program with the Qt window in the
// dialog's place. The command line is ignored.
#include "app/main_dialog.h"
#include "app/start_core.h"
#include "platform/qt/qt_startup.h"

int main() {
  tessarine::StartCore();
  tessarine::QtStartupPlatform platform;
  return tessarine::RunStartup(platform);
}
