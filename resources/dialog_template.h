/* The one dialog template of Tessarine: the IDs and texts of control_ids.h with the
   rectangles in dialog units, the font, and each control's kind and flags. The
   Windows resource script is written against these definitions (with the Windows
   styles of each kind in window_styles.h) and the other windows build themselves
   from the table at the end, so every front end shows the same dialog. Only
   preprocessor definitions stand outside the C++ part: the resource compiler reads
   this file. The core includes control_ids.h, never this file. */
#ifndef TESSARINE_RESOURCES_DIALOG_TEMPLATE_H
#define TESSARINE_RESOURCES_DIALOG_TEMPLATE_H

#include "resources/control_ids.h"

#define TESSARINE_CLASS_NAME "TessarineClass"
#define TESSARINE_FONT_NAME "Courier New"
#define TESSARINE_FONT_POINTS 10
#define TESSARINE_FONT_WEIGHT 0
#define TESSARINE_FONT_ITALIC 0
#define TESSARINE_FONT_CHARSET 1
#define TESSARINE_DIALOG_X 0
#define TESSARINE_DIALOG_Y 0
#define TESSARINE_DIALOG_WIDTH 342
#define TESSARINE_DIALOG_HEIGHT 404

/* Controls in template order (z-order and tab order): rectangle x, y, w, h. */
#define TESSARINE_PASSWORD_RECT 176, 4, 84, 12
#define TESSARINE_PASSCODE_RECT 308, 4, 20, 12
#define TESSARINE_PLAIN_TEXT_RECT 0, 20, 340, 140
#define TESSARINE_ENCRYPTED_TEXT_RECT 0, 180, 340, 224
#define TESSARINE_ENCRYPT_BUTTON_RECT 0, 4, 50, 14
#define TESSARINE_DECRYPT_BUTTON_RECT 0, 164, 50, 14
#define TESSARINE_PASSWORD_LABEL_RECT 136, 4, 40, 12
#define TESSARINE_PASSCODE_LABEL_RECT 268, 4, 40, 12

#if !defined(RC_INVOKED) && defined(__cplusplus)

#include <cstdint>

namespace tessarine {

// What a control is, whatever draws it.
enum class DialogControlKind {
  SingleLine,  // a one-line text box
  Masked,      // a one-line box whose characters are hidden (the Password and PassCode)
  MultiLine,   // a box of many lines, in which Enter starts a new line
  Button,      // a push button: its command goes to the dispatch
  Label,       // a text that is read, not worked
};

// How a control stands in the dialog, beside its kind: bits of
// DialogControlTemplate::flags.
inline constexpr std::uint32_t DialogControlInTabOrder = 0x1;          // Tab stops on it
inline constexpr std::uint32_t DialogControlBordered = 0x2;            // a line round it
inline constexpr std::uint32_t DialogControlVerticalScrollBar = 0x4;   // a scroll bar always shown
inline constexpr std::uint32_t DialogControlTextCentredVertically = 0x8;  // its text in the middle of its height

struct DialogControlTemplate {
  int id;
  DialogControlKind kind;
  const char* text;
  int x;
  int y;
  int width;
  int height;
  std::uint32_t flags;
  const char* objectName;  // the name of its identifier, which the Qt window gives the control
};

inline constexpr std::uint32_t DialogMaskedBoxFlags = DialogControlInTabOrder | DialogControlBordered;
inline constexpr std::uint32_t DialogLargeBoxFlags =
    DialogControlInTabOrder | DialogControlBordered | DialogControlVerticalScrollBar;
inline constexpr std::uint32_t DialogButtonFlags = 0;
inline constexpr std::uint32_t DialogLabelFlags = DialogControlTextCentredVertically;

inline constexpr DialogControlTemplate DialogControls[] = {
    {ID_PASSWORD, DialogControlKind::Masked, TESSARINE_SAMPLE_PASSWORD, TESSARINE_PASSWORD_RECT, DialogMaskedBoxFlags,
     "ID_PASSWORD"},
    {ID_PASSCODE, DialogControlKind::Masked, TESSARINE_SAMPLE_PASSCODE, TESSARINE_PASSCODE_RECT, DialogMaskedBoxFlags,
     "ID_PASSCODE"},
    {ID_PLAIN_TEXT, DialogControlKind::MultiLine, "", TESSARINE_PLAIN_TEXT_RECT, DialogLargeBoxFlags,
     "ID_PLAIN_TEXT"},
    {ID_ENCRYPTED_TEXT, DialogControlKind::MultiLine, "", TESSARINE_ENCRYPTED_TEXT_RECT, DialogLargeBoxFlags,
     "ID_ENCRYPTED_TEXT"},
    {ID_ENCRYPT_BUTTON, DialogControlKind::Button, TESSARINE_ENCRYPT_BUTTON_TEXT, TESSARINE_ENCRYPT_BUTTON_RECT,
     DialogButtonFlags, "ID_ENCRYPT_BUTTON"},
    {ID_DECRYPT_BUTTON, DialogControlKind::Button, TESSARINE_DECRYPT_BUTTON_TEXT, TESSARINE_DECRYPT_BUTTON_RECT,
     DialogButtonFlags, "ID_DECRYPT_BUTTON"},
    {ID_PASSWORD_LABEL, DialogControlKind::Label, TESSARINE_PASSWORD_LABEL_TEXT, TESSARINE_PASSWORD_LABEL_RECT,
     DialogLabelFlags, "ID_PASSWORD_LABEL"},
    {ID_PASSCODE_LABEL, DialogControlKind::Label, TESSARINE_PASSCODE_LABEL_TEXT, TESSARINE_PASSCODE_LABEL_RECT,
     DialogLabelFlags, "ID_PASSCODE_LABEL"},
};

// Whether the kind is one of the text boxes (single-line, masked, multi-line).
constexpr bool IsTextBox(DialogControlKind kind) {
  return kind == DialogControlKind::SingleLine || kind == DialogControlKind::Masked ||
         kind == DialogControlKind::MultiLine;
}

struct DialogTemplate {
  const char* caption;
  const char* className;
  const char* fontName;
  int fontPoints;
  int x;
  int y;
  int width;
  int height;
};

inline constexpr DialogTemplate MainDialogTemplate = {
    TESSARINE_CAPTION,  TESSARINE_CLASS_NAME,   TESSARINE_FONT_NAME,     TESSARINE_FONT_POINTS,
    TESSARINE_DIALOG_X, TESSARINE_DIALOG_Y,     TESSARINE_DIALOG_WIDTH,  TESSARINE_DIALOG_HEIGHT,
};

}  // namespace tessarine

#endif
#endif
