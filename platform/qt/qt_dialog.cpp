#include "platform/qt/qt_dialog.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>

#include "platform/qt/credential_box.h"
#include "platform/qt/message_area.h"
#include "platform/qt/text_crossing.h"
#include "platform/qt/undoable_text.h"

namespace tessarine {

namespace {

// The control's text as it stands, without the conversions of toPlainText (which
// turns a no-break space into a space).
QString RawText(QWidget* control) {
  if (const auto* box = qobject_cast<QPlainTextEdit*>(control)) {
    return box->document()->toRawText();
  }
  if (const auto* line = qobject_cast<QLineEdit*>(control)) {
    return line->text();
  }
  if (const auto* button = qobject_cast<QAbstractButton*>(control)) {
    return button->text();
  }
  if (const auto* label = qobject_cast<QLabel*>(control)) {
    return label->text();
  }
  return {};
}

void SetRawText(QWidget* control, const QString& text) {
  if (auto* credential = dynamic_cast<CredentialBox*>(control)) {
    credential->Replace(text);
  } else if (auto* box = qobject_cast<QPlainTextEdit*>(control)) {
    ReplaceBoxTextUndoably(box, text);
  } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
    line->setText(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    button->setText(text);
  } else if (auto* label = qobject_cast<QLabel*>(control)) {
    label->setText(text);
  }
}

}  // namespace

void QtDialog::AddControl(int controlId, QWidget* control) { controls_[controlId] = control; }

QWidget* QtDialog::Control(int controlId) const {
  const auto found = controls_.find(controlId);
  return found == controls_.end() ? nullptr : found->second;
}

std::uint32_t QtDialog::TextLength(int controlId) {
  QWidget* control = Control(controlId);
  if (control == nullptr) {
    return 0;
  }
  // A credential is read where it lies, in its box's own buffer: no copy is made.
  if (const auto* box = dynamic_cast<CredentialBox*>(control)) {
    return EncodeBoxText(box->Characters(), nullptr, 0);
  }
  QString text = RawText(control);
  const std::uint32_t length = EncodeBoxText(text, nullptr, 0);
  WipeString(text);
  return length;
}

std::uint32_t QtDialog::ReadText(int controlId, char* buffer, std::uint32_t readLimit) {
  if (readLimit == 0) {
    return 0;
  }
  QWidget* control = Control(controlId);
  if (control == nullptr) {
    buffer[0] = '\0';
    return 0;
  }
  // Encoded straight into the caller's buffer: no other byte copy of the text exists.
  const std::uint32_t capacity = readLimit - 1;
  std::uint32_t length = 0;
  if (const auto* box = dynamic_cast<CredentialBox*>(control)) {
    length = EncodeBoxText(box->Characters(), buffer, capacity);
  } else {
    QString text = RawText(control);
    length = EncodeBoxText(text, buffer, capacity);
    WipeString(text);
  }
  const std::uint32_t copied = length < capacity ? length : capacity;
  buffer[copied] = '\0';
  return copied;
}

void QtDialog::ReplaceText(int controlId, const char* text) {
  QWidget* control = Control(controlId);
  if (control == nullptr) {
    return;
  }
  QString shown = DecodeDialogText(text);
  SetRawText(control, shown);
  WipeString(shown);
}

void QtDialog::ShowMessage(int resultBoxId, const char* message) {
  if (messageArea_ == nullptr) {
    DialogInterface::ShowMessage(resultBoxId, message);
    return;
  }
  messageArea_->ShowCommandMessage(message);
}

}  // namespace tessarine
