/* The Windows styles of the dialog template: the window, dialog and control style
   bits of each kind of control in dialog_template.h, for the resource script and the
   Windows program. They come from <windows.h>, so only the resource compiler and
   Windows code include this file; the other windows draw the template from its
   kinds and flags. */
#ifndef TESSARINE_RESOURCES_WINDOW_STYLES_H
#define TESSARINE_RESOURCES_WINDOW_STYLES_H

#include <windows.h>

#define TESSARINE_DIALOG_STYLE \
  (WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | DS_MODALFRAME | \
   DS_SETFONT | DS_FIXEDSYS | DS_3DLOOK)

/* The masked boxes (Password, PassCode), the multi-line boxes, the buttons and the
   labels. */
#define TESSARINE_SMALL_EDIT_STYLE (WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD)
#define TESSARINE_LARGE_EDIT_STYLE \
  (WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN)
#define TESSARINE_BUTTON_STYLE (WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON)
#define TESSARINE_LABEL_STYLE (WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT | SS_CENTERIMAGE)

#endif
