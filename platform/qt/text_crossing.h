// Box texts as the commands see them: bytes of the system code page (UTF-8 here),
// NUL-terminated, every line break CR LF; and back to the toolkit's own text.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

namespace tessarine {

// Encodes a box's raw text as the dialog's bytes: UTF-8, with every line break
// (paragraph separator U+2029, line separator U+2028, LF, lone CR, CR LF) as CR LF.
// Writes at most capacity bytes (no NUL) to destination, which may be null when
// capacity is 0, and returns the length of the whole encoding.
std::uint32_t EncodeBoxText(QStringView text, char* destination, std::uint32_t capacity);

// Decodes the dialog's NUL-terminated bytes into a box's text, every CR LF, lone CR
// or lone LF as '\n'. A text that is not valid UTF-8 (a text made on Windows in its
// ANSI code page) is read as Windows-1252 by the core, so every byte stays a
// character.
QString DecodeDialogText(const char* text);

// Overwrites a string's characters when this string alone holds them; a string still
// shared with a widget is the widget's own text and is left to it.
void WipeString(QString& text);

}  // namespace tessarine
