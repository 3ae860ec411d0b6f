#include "platform/qt/qt_startup.h"

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/clipboard_guard.h"
#include "platform/qt/display_probe.h"
#include "platform/qt/main_window.h"

namespace tessarine {

namespace {

constexpr int DialogCreationFailed = -1;
constexpr char CannotOpenTheWindow[] = "tessarine: cannot open the window: ";

// While Qt starts its platform, its messages are held back: a platform that cannot
// start (a missing plugin, a compositor or server that the probe reached but Qt could
// not use) ends in qFatal, which would abort the process. The window says so in its
// own one line instead and ends as when no display is found; once the platform has
// started, what was held goes out as usual.
struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};

QtMessageHandler earlierHandler = nullptr;
std::vector<HeldMessage>* heldMessages = nullptr;

void HoldPlatformMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    heldMessages->push_back({type, QByteArray(context.category != nullptr ? context.category : ""), text});
    return;
  }
  // The first warning names the cause better than the general fatal text after it.
  QString reason = text;
  for (const HeldMessage& held : *heldMessages) {
    if (held.type == QtWarningMsg || held.type == QtCriticalMsg) {
      reason = held.text;
      break;
    }
  }
  reason = reason.section(QLatin1Char('\n'), 0, 0).trimmed();
  const QByteArray line = QByteArray(CannotOpenTheWindow) + "no window platform could start (" + reason.toUtf8() +
                          ")\n";
  std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
  std::fflush(stderr);
  // Nothing secret exists yet; the status is that of -1 returned from main.
  std::_Exit(DialogCreationFailed);
}

class PlatformMessagesHeld {
 public:
  PlatformMessagesHeld() {
    heldMessages = &messages_;
    earlierHandler = qInstallMessageHandler(HoldPlatformMessage);
  }
  ~PlatformMessagesHeld() {
    qInstallMessageHandler(earlierHandler);
    heldMessages = nullptr;
    for (const HeldMessage& held : messages_) {
      const QMessageLogContext context(nullptr, 0, nullptr, held.category.isEmpty() ? nullptr : held.category.constData());
      qt_message_output(held.type, context, held.text);
    }
  }
  PlatformMessagesHeld(const PlatformMessagesHeld&) = delete;
  PlatformMessagesHeld& operator=(const PlatformMessagesHeld&) = delete;

 private:
  std::vector<HeldMessage> messages_;
};

}  // namespace

int QtStartupPlatform::RunDialog() {
  std::string reason;
  if (!ProbeDisplay(reason)) {
    std::fprintf(stderr, "%s%s\n", CannotOpenTheWindow, reason.c_str());
    return DialogCreationFailed;
  }
  // The command line is ignored: Qt sees the program's name alone.
  char programName[] = "tessarine";
  char* arguments[] = {programName, nullptr};
  int argumentCount = 1;
  // The window follows the screen's scale factor as it is, 150 % included, rather
  // than rounded to a whole factor.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  std::optional<PlatformMessagesHeld> held(std::in_place);
  QApplication application(argumentCount, arguments);
  held.reset();
  ClipboardGuard clipboardGuard;
  return RunMainWindow();
}

}  // namespace tessarine
