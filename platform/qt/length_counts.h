// The live counts of the Linux window, against the limits the commands check: the
// text's bytes beside the Text-to-Encrypt label, and each credential's length under
// its box, as the checks count them (the bytes of the reading they take, so a line
// break counts two and a letter beyond Windows-1252 its UTF-8 bytes).
//
// The text's count is a label, read by a screen reader as any label is. A
// credential's count is drawn, not said: its line names the limit to assistive
// technology and never the length, and no accessibility event follows a keystroke
// (every program on the desktop's accessibility bus would otherwise learn each
// credential's length and the rhythm it is typed in).
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

#include "app/dialog.h"

namespace tessarine {

inline constexpr char PlainTextCountObjectName[] = "plainTextCount";
inline constexpr char PasswordCountObjectName[] = "passwordCount";
inline constexpr char PassCodeCountObjectName[] = "passCodeCount";

// "120 of 10000 bytes".
QString TextCountText(std::uint32_t bytes);
// "12 of 8-22" for the Password, "3 of 4" for the PassCode (controlId ID_PASSWORD or
// ID_PASSCODE).
QString CredentialCountText(int controlId, std::uint32_t length);
// What assistive technology is told of a credential's count line: the limit alone.
QString CredentialLimitText(int controlId);

// The length of a credential box as the checks count it; its bytes are read into
// storage of its own and zeroed.
std::uint32_t CredentialCount(DialogInterface& dialog, int controlId);

// A credential's count line: paints its text and is as wide as its widest one, so
// that the row does not move as the count grows.
class CredentialCountLine : public QWidget {
 public:
  CredentialCountLine(QWidget* parent, int controlId);

  void SetCount(std::uint32_t length);
  const QString& Text() const { return text_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int controlId_;
  QString text_;
};

}  // namespace tessarine
