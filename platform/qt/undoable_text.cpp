#include "platform/qt/undoable_text.h"

#include <QTextCursor>
#include <QTextDocument>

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

void ClearBoxAndHistory(QPlainTextEdit* box) {
  QTextDocument* document = box->document();
  document->clearUndoRedoStacks();
  // Cleared with the history off, the clearing is not kept either.
  document->setUndoRedoEnabled(false);
  document->clear();
  document->setUndoRedoEnabled(true);
}

}  // namespace tessarine
