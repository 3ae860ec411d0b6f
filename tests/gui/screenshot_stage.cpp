// Sets the window up for its screenshot on a real X display: a short text typed
// and encrypted with the sample credentials, as a user would do it; with --dark,
// under a dark palette, as a dark desktop theme gives it. Prints "ready" and the X
// window's id when the window is painted, and stays open until it is closed or
// ended.
#include <QApplication>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "app/start_core.h"
#include "platform/qt/display_probe.h"
#include "platform/qt/main_window.h"

namespace {

constexpr int PaintSettleMilliseconds = 500;

}  // namespace

int main(int argc, char** argv) {
  std::string reason;
  if (!tessarine::ProbeDisplay(reason)) {
    std::fprintf(stderr, "screenshot stage: %s\n", reason.c_str());
    return 1;
  }
  QApplication application(argc, argv);
  if (QCoreApplication::arguments().contains(QStringLiteral("--dark"))) {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x2d));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::AlternateBase, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Highlight, QColor(0x3d, 0x7e, 0xd0));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    dark.setColor(QPalette::Midlight, QColor(0x40, 0x40, 0x40));
    dark.setColor(QPalette::Mid, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::Dark, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Shadow, Qt::black);
    QApplication::setPalette(dark);
  }
  tessarine::StartCore();
  QTimer::singleShot(0, [] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->objectName() != QLatin1String("ID_MAIN_DIALOG")) {
        continue;
      }
      if (!QTest::qWaitForWindowExposed(top)) {
        QCoreApplication::exit(1);
        return;
      }
      auto* text = top->findChild<QPlainTextEdit*>(tessarine::ControlObjectName(ID_PLAIN_TEXT));
      text->setFocus();
      QTest::keyClicks(text, "Meet me at the old mill at noon.");
      QTest::keyClick(text, Qt::Key_Return);
      QTest::keyClicks(text, "Bring the map.");
      QTest::mouseClick(top->findChild<QPushButton*>(tessarine::ControlObjectName(ID_ENCRYPT_BUTTON)),
                        Qt::LeftButton);
      QTest::qWait(PaintSettleMilliseconds);
      std::printf("ready 0x%llx\n", static_cast<unsigned long long>(top->winId()));
      std::fflush(stdout);
    }
  });
  return tessarine::RunMainWindow();
}
