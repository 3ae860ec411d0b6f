// What the window puts on the clipboard, from any box, is offered as a secret and does
// not stay there: the copy carries the hint that clipboard managers honour for
// passwords (they keep it out of their history), and 30 seconds after the copy, or
// when the window closes, it is cleared if the clipboard still holds it. A copy
// another program made meanwhile is left alone. Both the clipboard and, on X11, the
// selection that a mouse selection fills are guarded.
#pragma once

#include <QClipboard>
#include <QObject>
#include <QTimer>

class QMimeData;

namespace tessarine {

// The format and value that mark a copy as a secret, on X11 and on Wayland.
inline constexpr char ClipboardSecretHintFormat[] = "x-kde-passwordManagerHint";
inline constexpr char ClipboardSecretHintValue[] = "secret";
inline constexpr int ClipboardClearDelayMilliseconds = 30000;

class ClipboardGuard : public QObject {
 public:
  // Needs the application object; guards from construction to destruction.
  explicit ClipboardGuard(int clearDelayMilliseconds = ClipboardClearDelayMilliseconds);
  ~ClipboardGuard() override;
  ClipboardGuard(const ClipboardGuard&) = delete;
  ClipboardGuard& operator=(const ClipboardGuard&) = delete;

 private:
  struct Guarded {
    const QMimeData* copy = nullptr;  // what this guard put there, while it is there
    QTimer timer;
  };

  void OnChanged(QClipboard::Mode mode);
  void ClearIfStillOurs(QClipboard::Mode mode);
  Guarded& For(QClipboard::Mode mode) { return mode == QClipboard::Selection ? selection_ : clipboard_; }

  Guarded clipboard_;
  Guarded selection_;
  bool replacing_ = false;
};

}  // namespace tessarine
