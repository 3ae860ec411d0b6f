// The keys that run the two commands. Ctrl+Enter in a large box of the main window
// presses that box's button: an event filter on the two boxes takes the key before
// the box would make a line break of it. Every other key, Enter without Ctrl
// included, reaches the box as before. Alt+E and Alt+D, the buttons' access keys,
// press them from anywhere in the window.
#pragma once

#include <QObject>
#include <QPushButton>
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

// A command button with an access key (the letter after '&' in its text): the key
// runs the command at once, as a click does, rather than after the short press that
// Qt shows a button's access key with, and leaves the focus where it was.
class CommandButton : public QPushButton {
 public:
  explicit CommandButton(QWidget* parent) : QPushButton(parent) {}

 protected:
  bool event(QEvent* event) override;
};

}  // namespace tessarine
