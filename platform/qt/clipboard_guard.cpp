#include "platform/qt/clipboard_guard.h"

#include <QGuiApplication>
#include <QMimeData>
#include <memory>

namespace tessarine {

namespace {

bool OwnsMode(const QClipboard* clipboard, QClipboard::Mode mode) {
  return mode == QClipboard::Selection ? clipboard->ownsSelection() : clipboard->ownsClipboard();
}

}  // namespace

QMimeData* GuardedTextBox::createMimeDataFromSelection() const {
  // The box's own copy offers a fixed list of formats, whatever is added to it: the
  // same formats go into a plain one, with the hint.
  const std::unique_ptr<QMimeData> selection(QPlainTextEdit::createMimeDataFromSelection());
  auto* copy = new QMimeData;
  for (const QString& format : selection->formats()) {
    copy->setData(format, selection->data(format));
  }
  copy->setData(QString::fromLatin1(ClipboardSecretHintFormat), QByteArray(ClipboardSecretHintValue));
  return copy;
}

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
  // Closing the window ends its secret copies; a clipboard manager that would take
  // over the clipboard as the program leaves gets none of them.
  ClearIfStillOurs(QClipboard::Clipboard);
  ClearIfStillOurs(QClipboard::Selection);
}

void ClipboardGuard::OnChanged(QClipboard::Mode mode) {
  if (mode != QClipboard::Clipboard && mode != QClipboard::Selection) {
    return;
  }
  QClipboard* clipboard = QGuiApplication::clipboard();
  Guarded& guarded = For(mode);
  const QMimeData* current = clipboard->mimeData(mode);
  const bool secret = OwnsMode(clipboard, mode) && current != nullptr &&
                      current->hasFormat(QString::fromLatin1(ClipboardSecretHintFormat));
  if (!secret) {
    // Another program's copy, or one of this window's that is no secret: it stays.
    guarded.copy = nullptr;
    guarded.timer.stop();
    return;
  }
  // Each copy is a new one, even at the address of the last: its 30 seconds start now.
  guarded.copy = current;
  guarded.timer.start();
}

void ClipboardGuard::ClearIfStillOurs(QClipboard::Mode mode) {
  Guarded& guarded = For(mode);
  guarded.timer.stop();
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* copy = guarded.copy;
  guarded.copy = nullptr;
  if (copy != nullptr && OwnsMode(clipboard, mode) && clipboard->mimeData(mode) == copy) {
    clipboard->clear(mode);
  }
}

}  // namespace tessarine
