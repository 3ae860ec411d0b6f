#include "platform/qt/qt_startup.h"

#include <QApplication>
#include <cstdio>
#include <string>

#include "platform/qt/display_probe.h"
#include "platform/qt/main_window.h"

namespace tessarine {

namespace {

constexpr int DialogCreationFailed = -1;

}  // namespace

int QtStartupPlatform::RunDialog() {
  std::string reason;
  if (!ProbeDisplay(reason)) {
    std::fprintf(stderr, "tessarine: cannot open the window: %s\n", reason.c_str());
    return DialogCreationFailed;
  }
  // The command line is ignored: Qt sees the program's name alone.
  char programName[] = "tessarine";
  char* arguments[] = {programName, nullptr};
  int argumentCount = 1;
  QApplication application(argumentCount, arguments);
  return RunMainWindow();
}

}  // namespace tessarine
