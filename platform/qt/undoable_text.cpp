#include "platform/qt/undoable_text.h"

#include <QTextCursor>

namespace tessarine {

void ReplaceBoxTextUndoably(QPlainTextEdit* box, const QString& text) {
  QTextCursor cursor(box->document());
  // One edit block: the removal and the insertion are undone together, and the
  // document reports one change.
  cursor.beginEditBlock();
  cursor.select(QTextCursor::Document);
  cursor.insertText(text);
  cursor.endEditBlock();
  box->moveCursor(QTextCursor::Start);
}

}  // namespace tessarine
