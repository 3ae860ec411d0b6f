// The two commands of the window: Encrypt and Decrypt, each run to completion.
#pragma once

#include <cstdint>

#include "app/dialog.h"

namespace tessarine {

// Shown in the result box when a working buffer cannot be allocated.
inline constexpr char CommandOutOfMemoryText[] = "\r\n\r\n\tNot enough memory to run this command.";

// How a run ended, taken from the layers' own results. The window's dispatcher
// ignores it; the command-line companion turns it into its exit code.
enum class CommandResult {
  Done,                // the armored text, or the authenticated text, is in the result box
  InputRejected,       // a length check failed; its message is in the result box
  RandomSourceFailed,  // the random source could not be opened or failed to draw
  TooShort,            // fewer than 7 rows
  Altered,             // the message authentication failed
  OutOfMemory,         // a working buffer could not be allocated
};

// Encrypt: the Text-to-Encrypt box, Password and PassCode become the armored text
// in the Encrypted-Text box.
CommandResult RunEncryptCommand(DialogInterface& dialog);

// Decrypt: the armored text in the Encrypted-Text box becomes the text, or a
// message, in the Text-to-Encrypt box.
CommandResult RunDecryptCommand(DialogInterface& dialog);

}  // namespace tessarine
