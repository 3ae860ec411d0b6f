// The two commands of the window: Encrypt and Decrypt, each run to completion.
#pragma once

#include <cstdint>

#include "app/dialog.h"

namespace tessarine {

// Shown in the result box when a working buffer cannot be allocated.
inline constexpr char CommandOutOfMemoryText[] = "\r\n\r\n\tNot enough memory to run this command.";

// Encrypt: the Text-to-Encrypt box, Password and PassCode become the armored text
// in the Encrypted-Text box.
void RunEncryptCommand(DialogInterface& dialog);

// Decrypt: the armored text in the Encrypted-Text box becomes the text, or a
// message, in the Text-to-Encrypt box.
void RunDecryptCommand(DialogInterface& dialog);

}  // namespace tessarine
