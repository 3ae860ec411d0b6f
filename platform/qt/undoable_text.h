// A command's result replaces a large box's text as one step of the box's own undo
// history, so that one Undo (Ctrl+Z, or Undo in the box's menu) brings back what the
// box held before.
#pragma once

#include <QPlainTextEdit>
#include <QString>

namespace tessarine {

// Replaces the whole text of the box with text in one undoable edit and shows it
// from its first line, caret at the start, as a newly set text is shown.
void ReplaceBoxTextUndoably(QPlainTextEdit* box, const QString& text);

// Empties the box and drops its undo and redo history, as the window closes: the
// document then holds none of what was typed, pasted or replaced in it. (Qt frees
// the buffers it kept them in without overwriting them; docs/security.md says what
// that leaves.)
void ClearBoxAndHistory(QPlainTextEdit* box);

}  // namespace tessarine
