// Copies of the opened or typed text, the Text-to-Encrypt box's, are secrets and do
// not stay: they carry the hint that clipboard managers honour for passwords (they
// keep it out of their history), and 30 seconds after the copy, or when the window
// closes, they are cleared if the clipboard still holds them. Every other copy stays
// as any copy does, without the hint: the armored block is what the seal makes
// public, and a user copies it to send it. A copy another program made meanwhile is
// left alone. Both the clipboard and, on X11, the selection that a mouse selection
// fills are guarded.
#pragma once

#include <QClipboard>
#include <QObject>
#include <QPlainTextEdit>
#include <QTimer>

class QMimeData;

namespace tessarine {

// The format and value that mark a copy as a secret, on X11 and on Wayland.
inline constexpr char ClipboardSecretHintFormat[] = "x-kde-passwordManagerHint";
inline constexpr char ClipboardSecretHintValue[] = "secret";
inline constexpr int ClipboardClearDelayMilliseconds = 30000;

// A large box whose copies (Ctrl+C, Copy in its menu, a mouse selection, a drag)
// carry the secret hint, which is what the guard clears.
class GuardedTextBox : public QPlainTextEdit {
 public:
  explicit GuardedTextBox(QWidget* parent) : QPlainTextEdit(parent) {}

 protected:
  QMimeData* createMimeDataFromSelection() const override;
};

class ClipboardGuard : public QObject {
 public:
  // Needs the application object; guards from construction to destruction.
  explicit ClipboardGuard(int clearDelayMilliseconds = ClipboardClearDelayMilliseconds);
  ~ClipboardGuard() override;
  ClipboardGuard(const ClipboardGuard&) = delete;
  ClipboardGuard& operator=(const ClipboardGuard&) = delete;

 private:
  struct Guarded {
    const QMimeData* copy = nullptr;  // the secret copy this process made, while it is there
    QTimer timer;
  };

  void OnChanged(QClipboard::Mode mode);
  void ClearIfStillOurs(QClipboard::Mode mode);
  Guarded& For(QClipboard::Mode mode) { return mode == QClipboard::Selection ? selection_ : clipboard_; }

  Guarded clipboard_;
  Guarded selection_;
};

}  // namespace tessarine
