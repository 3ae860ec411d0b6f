#include "platform/qt/clipboard_guard.h"

#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>

namespace tessarine {

namespace {

bool OwnsMode(const QClipboard* clipboard, QClipboard::Mode mode) {
  return mode == QClipboard::Selection ? clipboard->ownsSelection() : clipboard->ownsClipboard();
}

}  // namespace

ClipboardGuard::ClipboardGuard(int clearDelayMilliseconds) {
  for (QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
    QTimer& timer = For(mode).timer;
    timer.setSingleShot(true);
    timer.setInterval(clearDelayMilliseconds);
    connect(&timer, &QTimer::timeout, this, [this, mode] { ClearIfStillOurs(mode); });
  }
  connect(QGuiApplication::clipboard(), &QClipboard::changed, this, &ClipboardGuard::OnChanged);
}

ClipboardGuard::~ClipboardGuard() {
  // Closing the window ends what it copied; a clipboard manager that would take over
  // the clipboard as the program leaves gets nothing.
  ClearIfStillOurs(QClipboard::Clipboard);
  ClearIfStillOurs(QClipboard::Selection);
}

void ClipboardGuard::OnChanged(QClipboard::Mode mode) {
  if (replacing_ || (mode != QClipboard::Clipboard && mode != QClipboard::Selection)) {
    return;
  }
  QClipboard* clipboard = QGuiApplication::clipboard();
  Guarded& guarded = For(mode);
  const QMimeData* current = clipboard->mimeData(mode);
  if (!OwnsMode(clipboard, mode) || current == nullptr) {
    // Another program's copy: not ours to clear.
    guarded.copy = nullptr;
    guarded.timer.stop();
    return;
  }
  if (current == guarded.copy) {
    return;
  }
  // A box of this window has just copied: offer the same formats again, with the hint.
  auto* marked = new QMimeData;
  for (const QString& format : current->formats()) {
    marked->setData(format, current->data(format));
  }
  marked->setData(QString::fromLatin1(ClipboardSecretHintFormat), QByteArray(ClipboardSecretHintValue));
  replacing_ = true;
  clipboard->setMimeData(marked, mode);
  replacing_ = false;
  guarded.copy = clipboard->mimeData(mode);
  guarded.timer.start();
}

void ClipboardGuard::ClearIfStillOurs(QClipboard::Mode mode) {
  Guarded& guarded = For(mode);
  guarded.timer.stop();
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (guarded.copy != nullptr && OwnsMode(clipboard, mode) && clipboard->mimeData(mode) == guarded.copy) {
    replacing_ = true;
    clipboard->clear(mode);
    replacing_ = false;
  }
  guarded.copy = nullptr;
}

}  // namespace tessarine
