#include "platform/qt/accessible_names.h"

#include <QLabel>

#include "resources/accessible_names.h"

namespace tessarine {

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
