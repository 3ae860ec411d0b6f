// The message area of the Linux window: where a command's refusal or failure is
// shown, outside the boxes, which keep what the user typed. Assistive technology
// meets it as an alert, read out as it appears. A command's message goes at the next
// command or at the next edit of a box; the start-up's own notice (a refused memory
// lock) stays until a command runs.
#pragma once

#include <QString>

#include "platform/qt/notice_line.h"

namespace tessarine {

inline constexpr char MessageAreaObjectName[] = "messageArea";

class MessageArea : public NoticeLine {
 public:
  explicit MessageArea(QWidget* parent);

  // Shows a command's message, in the words the command wrote (MessageAreaText).
  void ShowCommandMessage(const char* message);
  // Shows a notice of the window's own that an edit does not end.
  void ShowNotice(const QString& notice);
  // A command starts: whatever is shown goes.
  void ClearForCommand();
  // A box was edited: a command's message goes.
  void ClearAfterEdit();

 private:
  void ShowText(const QString& text);

  bool endsWithEdit_ = false;
};

// A command's message as the area shows it: a line for each of its paragraphs (which
// empty lines part), with the line breaks and tabs that laid it out in a box taken
// out.
QString MessageAreaText(const char* message);

}  // namespace tessarine
