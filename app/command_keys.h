// Ctrl+Enter in a large box runs the command that box feeds: Encrypt from the
// Text-to-Encrypt box, Decrypt from the Encrypted-Text box. The window's front ends
// catch the key, each by its toolkit's means, and press the button through the
// dialog's own dispatch.
#pragma once

#include "resources/control_ids.h"

namespace tessarine {

// The button whose command Ctrl+Enter runs in the box, or 0 for every other
// control (the Password and PassCode boxes among them).
constexpr int CommandButtonOfBox(int controlId) {
  switch (controlId) {
    case ID_PLAIN_TEXT:
      return ID_ENCRYPT_BUTTON;
    case ID_ENCRYPTED_TEXT:
      return ID_DECRYPT_BUTTON;
    default:
      return 0;
  }
}

}  // namespace tessarine
