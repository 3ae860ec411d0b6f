// The names that screen readers give the dialog's four edit boxes: the two small
// boxes are named by the labels beside them, the two large ones, which have no label,
// by the names the check messages call them. Buttons and labels are named by their
// own texts, as every toolkit names them.
#pragma once

#include "resources/control_ids.h"

namespace tessarine {

struct AccessibleBoxName {
  int controlId;
  const char* name;
  int labelId;  // the label that shows the name on screen, 0 for none
};

inline constexpr AccessibleBoxName AccessibleBoxNames[] = {
    {ID_PASSWORD, "Password", ID_PASSWORD_LABEL},
    {ID_PASSCODE, "PassCode", ID_PASSCODE_LABEL},
    {ID_PLAIN_TEXT, "Text-to-Encrypt", 0},
    {ID_ENCRYPTED_TEXT, "Encrypted-Text", 0},
};

}  // namespace tessarine
