#include "platform/qt/accessible_names.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

#include "resources/accessible_names.h"

namespace tessarine {

namespace {

constexpr char MainDialogObjectName[] = "ID_MAIN_DIALOG";

// A plain top-level widget would reach screen readers as a mere client area; the main
// window is the dialog it stands for, as on Windows and in the page.
QAccessibleInterface* MainDialogAccessible(const QString&, QObject* object) {
  if (object == nullptr || !object->isWidgetType() || object->objectName() != QLatin1String(MainDialogObjectName)) {
    return nullptr;
  }
  auto* widget = static_cast<QWidget*>(object);
  return widget->isWindow() ? new QAccessibleWidget(widget, QAccessible::Dialog) : nullptr;
}

}  // namespace

void NameMainDialogForAssistiveTechnology() {
  static const bool installed = [] {
    QAccessible::installFactory(MainDialogAccessible);
    return true;
  }();
  static_cast<void>(installed);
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
