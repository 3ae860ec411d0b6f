// The Windows class and styles of each kind of control in the dialog template, as
// the resource script gives them, and the dialog's own style: for the program's
// checks of its resources against the template.
#pragma once

#include <windows.h>

#include "resources/dialog_template.h"
#include "resources/window_styles.h"

namespace tessarine {

inline constexpr DWORD MainDialogStyle = TESSARINE_DIALOG_STYLE;

// The predefined window class of the kind: "EDIT", "BUTTON" or "STATIC".
constexpr const char* WindowsClassOf(DialogControlKind kind) {
  switch (kind) {
    case DialogControlKind::SingleLine:
    case DialogControlKind::Masked:
    case DialogControlKind::MultiLine:
      return "EDIT";
    case DialogControlKind::Button:
      return "BUTTON";
    case DialogControlKind::Label:
      return "STATIC";
  }
  return "";
}

// The style bits of the kind in the resource script. No control of the template is
// a plain single-line box: it would be the masked box's style without the mask.
constexpr DWORD WindowsStyleOf(DialogControlKind kind) {
  switch (kind) {
    case DialogControlKind::SingleLine:
      return TESSARINE_SMALL_EDIT_STYLE & ~static_cast<DWORD>(ES_PASSWORD);
    case DialogControlKind::Masked:
      return TESSARINE_SMALL_EDIT_STYLE;
    case DialogControlKind::MultiLine:
      return TESSARINE_LARGE_EDIT_STYLE;
    case DialogControlKind::Button:
      return TESSARINE_BUTTON_STYLE;
    case DialogControlKind::Label:
      return TESSARINE_LABEL_STYLE;
  }
  return 0;
}

}  // namespace tessarine
