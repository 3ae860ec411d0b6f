#include "platform/qt/command_keys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QShortcutEvent>
#include <utility>

#include "app/command_keys.h"

namespace tessarine {

namespace {

bool IsCtrlEnter(const QKeyEvent& key) {
  const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
  const Qt::KeyboardModifiers modifiers = key.modifiers();
  return enter && modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier);
}

}  // namespace

CommandKeyFilter::CommandKeyFilter(QObject* parent, std::function<void(int buttonId)> pressButton)
    : QObject(parent), pressButton_(std::move(pressButton)) {}

void CommandKeyFilter::Watch(QObject* box, int controlId) {
  const int button = CommandButtonOfBox(controlId);
  if (button != 0) {
    buttonOfBox_[box] = button;
    box->installEventFilter(this);
  }
}

bool CommandKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) {
    return QObject::eventFilter(watched, event);
  }
  const auto found = buttonOfBox_.find(watched);
  const auto* key = static_cast<QKeyEvent*>(event);
  if (found == buttonOfBox_.end() || !IsCtrlEnter(*key)) {
    return QObject::eventFilter(watched, event);
  }
  // One command per press: a held key repeats nothing, and types nothing either.
  if (!key->isAutoRepeat()) {
    pressButton_(found->second);
  }
  return true;
}

bool CommandButton::event(QEvent* event) {
  if (event->type() == QEvent::Shortcut && isEnabled()) {
    // No other control of the window shares the key; should one, neither runs.
    if (!static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
      click();
    }
    return true;
  }
  return QPushButton::event(event);
}

}  // namespace tessarine
