// What the commands need of a window, and nothing more. Each front end implements
// it on its own controls: user32, the Qt widgets, or memory for the tests.
#pragma once

#include <cstdint>

namespace tessarine {

class DialogInterface {
 public:
  virtual ~DialogInterface() = default;

  // The length in bytes of the control's text (a line break counts as CR LF, two).
  virtual std::uint32_t TextLength(int controlId) = 0;

  // Copies at most readLimit - 1 bytes of the control's text and a NUL into buffer;
  // returns the bytes copied. A readLimit of 0 writes nothing.
  virtual std::uint32_t ReadText(int controlId, char* buffer, std::uint32_t readLimit) = 0;

  // Replaces the control's text with the NUL-terminated text.
  virtual void ReplaceText(int controlId, const char* text) = 0;

  // Shows a command's message (a refusal, a failure) for its result box. The
  // Windows program puts it into the box, as the dialog always did; a front end with
  // a message area shows it there and leaves the box as it was.
  virtual void ShowMessage(int resultBoxId, const char* message) { ReplaceText(resultBoxId, message); }

  // Whether the Encrypted-Text box may hold a paste longer than the armored text's
  // limit (a whole mail thread), so that Decrypt measures the block found in it
  // instead. The Windows program keeps the limit of its box.
  virtual bool TakesLongPastes() { return false; }
};

}  // namespace tessarine
