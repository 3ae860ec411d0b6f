/* The window, dialog and control style bits that the dialog template uses, with the
   values of the Windows headers. On Windows (and in the resource compiler) they come
   from <windows.h>; elsewhere they are defined here. */
#ifndef TESSARINE_RESOURCES_WINDOW_STYLES_H
#define TESSARINE_RESOURCES_WINDOW_STYLES_H

#if defined(_WIN32) || defined(RC_INVOKED)
#include <windows.h>
#else
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_VSCROLL 0x00200000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define DS_MODALFRAME 0x80L
#define DS_SETFONT 0x40L
#define DS_3DLOOK 0x0004L
#define DS_FIXEDSYS 0x0008L
#define ES_MULTILINE 0x0004L
#define ES_PASSWORD 0x0020L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_WANTRETURN 0x1000L
#define BS_PUSHBUTTON 0x00000000L
#define SS_LEFT 0x00000000L
#define SS_CENTERIMAGE 0x00000200L
#endif

#endif
