#include "platform/qt/credential_box.h"

#include <QStyle>
#include <QStyleOptionFrame>

namespace tessarine {

namespace {

// The room QLineEdit keeps on either side of its text, within its frame.
constexpr int LineEditTextMargin = 2;

}  // namespace

CredentialBox::CredentialBox(QWidget* parent, int characters) : QLineEdit(parent), characters_(characters) {
  setEchoMode(QLineEdit::Password);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize CredentialBox::sizeHint() const {
  ensurePolished();
  const QFontMetrics metrics(font());
  const QChar mask(style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, this));
  const QMargins margins = textMargins() + contentsMargins();
  // The masks, the caret after the last one, and the margins QLineEdit keeps.
  const int textWidth = metrics.horizontalAdvance(QString(characters_, mask)) +
                        style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this) +
                        2 * LineEditTextMargin + margins.left() + margins.right();
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QSize framed = style()->sizeFromContents(QStyle::CT_LineEdit, &option, {textWidth, metrics.height()}, this);
  return {framed.width(), QLineEdit::sizeHint().height()};
}

}  // namespace tessarine
