#include "platform/qt/accessible_names.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>

#include "platform/qt/credential_box.h"
#include "platform/qt/length_counts.h"
#include "platform/qt/message_area.h"
#include "resources/accessible_names.h"

namespace tessarine {

namespace {

// A Password or PassCode box as assistive technology sees it: its name, the role of
// a password field, its states, and no text interface. Qt's own interface for a line
// edit hands out the text's length and its caret, and every keystroke and every
// replacement of the text reaches AT-SPI as an event that carries the characters
// (the old value with a replacement); the bridge sends no text, caret or selection
// event for an object without a text interface, and answers no question about its
// text.
class CredentialBoxAccessible : public QAccessibleWidget {
 public:
  explicit CredentialBoxAccessible(QWidget* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.passwordEdit = true;
    return state;
  }
};

// Every masked box: the window's own credential boxes, and any line edit that masks
// its text. The interface is made once per widget and kept, so the echo mode is what
// is known of a line edit from its first event on.
bool IsCredentialBox(QObject* object) {
  if (dynamic_cast<CredentialBox*>(object) != nullptr) return true;
  const auto* line = qobject_cast<QLineEdit*>(object);
  return line != nullptr && line->echoMode() != QLineEdit::Normal;
}

QAccessibleInterface* TessarineAccessible(const QString&, QObject* object) {
  if (object == nullptr || !object->isWidgetType()) {
    return nullptr;
  }
  auto* widget = static_cast<QWidget*>(object);
  if (IsCredentialBox(object)) {
    return new CredentialBoxAccessible(widget);
  }
  // A plain top-level widget would reach screen readers as a mere client area; the
  // main window is the dialog it stands for, as on Windows and in the page.
  if (widget->objectName() == QLatin1String(MainDialogObjectName)) {
    return widget->isWindow() ? new QAccessibleWidget(widget, QAccessible::Dialog) : nullptr;
  }
  // A screen reader reads a notification out as it appears, and an alert at once.
  if (widget->objectName() == QLatin1String(SampleWarningObjectName)) {
    return new QAccessibleWidget(widget, QAccessible::Notification);
  }
  if (widget->objectName() == QLatin1String(MessageAreaObjectName)) {
    return new QAccessibleWidget(widget, QAccessible::AlertMessage);
  }
  // A credential's count line is read as a label that names the limit.
  if (widget->objectName() == QLatin1String(PasswordCountObjectName) ||
      widget->objectName() == QLatin1String(PassCodeCountObjectName)) {
    return new QAccessibleWidget(widget, QAccessible::StaticText);
  }
  return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces() {
  static const bool installed = [] {
    QAccessible::installFactory(TessarineAccessible);
    // The bridge warns of every caret move in a box without a text interface, which
    // is what the credential boxes are meant to be.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.accessibility.atspi.warning=false"));
    return true;
  }();
  static_cast<void>(installed);
}

const char* NameOfBox(int controlId) {
  for (const AccessibleBoxName& box : AccessibleBoxNames) {
    if (box.controlId == controlId) {
      return box.name;
    }
  }
  return "";
}

void NameControlsForAssistiveTechnology(const QtDialog& dialog) {
  for (const AccessibleBoxName& box : AccessibleBoxNames) {
    QWidget* widget = dialog.Control(box.controlId);
    if (widget == nullptr) continue;
    // Set even where a buddy would name the box, so that the name is the word alone,
    // without the label's colon.
    widget->setAccessibleName(QString::fromLatin1(box.name));
    if (auto* label = qobject_cast<QLabel*>(dialog.Control(box.labelId))) {
      label->setBuddy(widget);
    }
  }
}

}  // namespace tessarine
