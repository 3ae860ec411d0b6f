/* The one dialog template of Tessarine: control IDs, classes, texts, rectangles in
   dialog units, styles, caption and font. The Windows resource script is written
   against these definitions and the other windows build themselves from the table
   at the end, so every front end shows the same dialog. Only preprocessor
   definitions stand outside the C++ part: the resource compiler reads this file. */
#ifndef TESSARINE_RESOURCES_DIALOG_TEMPLATE_H
#define TESSARINE_RESOURCES_DIALOG_TEMPLATE_H

#include "resources/window_styles.h"

#define ID_MAIN_DIALOG 1001
#define ID_APP_ICON 8001

#define ID_ENCRYPT_BUTTON 4001
#define ID_PLAIN_TEXT 4002
#define ID_DECRYPT_BUTTON 4003
#define ID_ENCRYPTED_TEXT 4004
#define ID_PASSWORD_LABEL 4005
#define ID_PASSWORD 4006
#define ID_PASSCODE 4007
#define ID_PASSCODE_LABEL 4008

#define TESSARINE_CLASS_NAME "TessarineClass"
#define TESSARINE_CAPTION "Tessarine 00"
#define TESSARINE_FONT_NAME "Courier New"
#define TESSARINE_FONT_POINTS 10
#define TESSARINE_FONT_WEIGHT 0
#define TESSARINE_FONT_ITALIC 0
#define TESSARINE_FONT_CHARSET 1
#define TESSARINE_DIALOG_X 0
#define TESSARINE_DIALOG_Y 0
#define TESSARINE_DIALOG_WIDTH 342
#define TESSARINE_DIALOG_HEIGHT 404
#define TESSARINE_DIALOG_STYLE \
  (WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | DS_MODALFRAME | \
   DS_SETFONT | DS_FIXEDSYS | DS_3DLOOK)

/* Settings of the template: the sample credentials the window starts with. Texts
   sealed with them protect nothing; they let both commands work at once. */
#define TESSARINE_SAMPLE_PASSWORD "%^& (tEa7, k1Ng) &^%"
#define TESSARINE_SAMPLE_PASSCODE "HJKM"

#define TESSARINE_SMALL_EDIT_STYLE (WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD)
#define TESSARINE_LARGE_EDIT_STYLE \
  (WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN)
#define TESSARINE_BUTTON_STYLE (WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON)
#define TESSARINE_LABEL_STYLE (WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT | SS_CENTERIMAGE)

/* Controls in template order (z-order and tab order): text, rectangle x, y, w, h. */
#define TESSARINE_PASSWORD_RECT 176, 4, 84, 12
#define TESSARINE_PASSCODE_RECT 308, 4, 20, 12
#define TESSARINE_PLAIN_TEXT_RECT 0, 20, 340, 140
#define TESSARINE_ENCRYPTED_TEXT_RECT 0, 180, 340, 224
#define TESSARINE_ENCRYPT_BUTTON_TEXT "Encrypt"
#define TESSARINE_ENCRYPT_BUTTON_RECT 0, 4, 50, 14
#define TESSARINE_DECRYPT_BUTTON_TEXT "Decrypt"
#define TESSARINE_DECRYPT_BUTTON_RECT 0, 164, 50, 14
#define TESSARINE_PASSWORD_LABEL_TEXT "Password:"
#define TESSARINE_PASSWORD_LABEL_RECT 136, 4, 40, 12
#define TESSARINE_PASSCODE_LABEL_TEXT "PassCode:"
#define TESSARINE_PASSCODE_LABEL_RECT 268, 4, 40, 12

#if !defined(RC_INVOKED) && defined(__cplusplus)

#include <cstdint>

namespace tessarine {

enum class DialogControlKind { Edit, Button, Static };

struct DialogControlTemplate {
  int id;
  DialogControlKind kind;
  const char* className;
  const char* text;
  int x;
  int y;
  int width;
  int height;
  std::uint32_t style;
  const char* objectName;  // the name of its identifier, which the Qt window gives the control
};

inline constexpr DialogControlTemplate DialogControls[] = {
    {ID_PASSWORD, DialogControlKind::Edit, "EDIT", TESSARINE_SAMPLE_PASSWORD, TESSARINE_PASSWORD_RECT,
     TESSARINE_SMALL_EDIT_STYLE, "ID_PASSWORD"},
    {ID_PASSCODE, DialogControlKind::Edit, "EDIT", TESSARINE_SAMPLE_PASSCODE, TESSARINE_PASSCODE_RECT,
     TESSARINE_SMALL_EDIT_STYLE, "ID_PASSCODE"},
    {ID_PLAIN_TEXT, DialogControlKind::Edit, "EDIT", "", TESSARINE_PLAIN_TEXT_RECT, TESSARINE_LARGE_EDIT_STYLE,
     "ID_PLAIN_TEXT"},
    {ID_ENCRYPTED_TEXT, DialogControlKind::Edit, "EDIT", "", TESSARINE_ENCRYPTED_TEXT_RECT,
     TESSARINE_LARGE_EDIT_STYLE, "ID_ENCRYPTED_TEXT"},
    {ID_ENCRYPT_BUTTON, DialogControlKind::Button, "BUTTON", TESSARINE_ENCRYPT_BUTTON_TEXT,
     TESSARINE_ENCRYPT_BUTTON_RECT, TESSARINE_BUTTON_STYLE, "ID_ENCRYPT_BUTTON"},
    {ID_DECRYPT_BUTTON, DialogControlKind::Button, "BUTTON", TESSARINE_DECRYPT_BUTTON_TEXT,
     TESSARINE_DECRYPT_BUTTON_RECT, TESSARINE_BUTTON_STYLE, "ID_DECRYPT_BUTTON"},
    {ID_PASSWORD_LABEL, DialogControlKind::Static, "STATIC", TESSARINE_PASSWORD_LABEL_TEXT,
     TESSARINE_PASSWORD_LABEL_RECT, TESSARINE_LABEL_STYLE, "ID_PASSWORD_LABEL"},
    {ID_PASSCODE_LABEL, DialogControlKind::Static, "STATIC", TESSARINE_PASSCODE_LABEL_TEXT,
     TESSARINE_PASSCODE_LABEL_RECT, TESSARINE_LABEL_STYLE, "ID_PASSCODE_LABEL"},
};

struct DialogTemplate {
  const char* caption;
  const char* className;
  const char* fontName;
  int fontPoints;
  int x;
  int y;
  int width;
  int height;
  std::uint32_t style;
};

inline constexpr DialogTemplate MainDialogTemplate = {
    TESSARINE_CAPTION,  TESSARINE_CLASS_NAME, TESSARINE_FONT_NAME,     TESSARINE_FONT_POINTS,   TESSARINE_DIALOG_X,
    TESSARINE_DIALOG_Y, TESSARINE_DIALOG_WIDTH, TESSARINE_DIALOG_HEIGHT, TESSARINE_DIALOG_STYLE,
};

}  // namespace tessarine

#endif
#endif
