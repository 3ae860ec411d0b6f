// Ctrl+Enter in a large box of the main window presses that box's button: an event
// filter on the two boxes takes the key before the box would make a line break of
// it. Every other key, Enter without Ctrl included, reaches the box as before.
#pragma once

#include <QObject>
#include <functional>
#include <map>

namespace tessarine {

class CommandKeyFilter : public QObject {
 public:
  // pressButton runs a button's command as its click does.
  CommandKeyFilter(QObject* parent, std::function<void(int buttonId)> pressButton);

  // Filters box, the control with that identifier, if Ctrl+Enter runs a command
  // there.
  void Watch(QObject* box, int controlId);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(int)> pressButton_;
  std::map<const QObject*, int> buttonOfBox_;
};

}  // namespace tessarine
