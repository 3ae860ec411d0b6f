#include "platform/qt/length_counts.h"

#include <QPainter>

#include "app/input_checks.h"
#include "resources/control_ids.h"
#include "runtime/secure_fill.h"
#include "runtime/text_encoding.h"

namespace tessarine {

QString TextCountText(std::uint32_t bytes) { return QStringLiteral("%1 of %2 bytes").arg(bytes).arg(PlainTextMaximum); }

QString CredentialCountText(int controlId, std::uint32_t length) {
  if (controlId == ID_PASSCODE) {
    return QStringLiteral("%1 of %2").arg(length).arg(PassCodeLength);
  }
  return QStringLiteral("%1 of %2\u2013%3").arg(length).arg(PasswordMinimum).arg(PasswordMaximum);
}

QString CredentialLimitText(int controlId) {
  if (controlId == ID_PASSCODE) {
    return QStringLiteral("PassCode length: exactly %1 characters").arg(PassCodeLength);
  }
  return QStringLiteral("Password length: %1 to %2 characters").arg(PasswordMinimum).arg(PasswordMaximum);
}

std::uint32_t CredentialCount(DialogInterface& dialog, int controlId) {
  const std::uint32_t length = dialog.TextLength(controlId);
  if (length > CredentialTypedMaximum) {
    return length;
  }
  char typed[CredentialTypedMaximum + 1];
  const std::uint32_t read = dialog.ReadText(controlId, typed, sizeof typed);
  CredentialBytes reading = {};
  ReadCredential(typed, read, CredentialReading::First, nullptr, 0, &reading);
  SecureZero(typed, sizeof typed);
  return static_cast<std::uint32_t>(reading.length);
}

CredentialCountLine::CredentialCountLine(QWidget* parent, int controlId) : QWidget(parent), controlId_(controlId) {
  setObjectName(QString::fromLatin1(controlId == ID_PASSCODE ? PassCodeCountObjectName : PasswordCountObjectName));
  setAccessibleName(CredentialLimitText(controlId));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setFocusPolicy(Qt::NoFocus);
  SetCount(0);
}

void CredentialCountLine::SetCount(std::uint32_t length) {
  const QString text = CredentialCountText(controlId_, length);
  if (text != text_) {
    text_ = text;
    update();
  }
}

QSize CredentialCountLine::sizeHint() const {
  const QFontMetrics metrics(font());
  // Three digits: a longer credential is refused, and its count shows as far as it goes.
  return {metrics.horizontalAdvance(CredentialCountText(controlId_, 888)), metrics.height()};
}

void CredentialCountLine::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text_);
}

}  // namespace tessarine
