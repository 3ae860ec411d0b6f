#include "platform/qt/qt_startup.h"

#include <QApplication>
#include <cstdio>
#include <string>

#include "platform/qt/clipboard_guard.h"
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
  // The window follows the screen's scale factor as it is, 150 % included, rather
  // than rounded to a whole factor.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  QApplication application(argumentCount, arguments);
  ClipboardGuard clipboardGuard;
  return RunMainWindow();
}

}  // namespace tessarine
