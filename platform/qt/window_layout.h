// The Linux window's own layout, as a desktop window is laid out rather than at the
// template's rectangles: the desktop's font for the labels and buttons and a
// fixed-pitch font for the armored block, in which I, l and 1 differ; the Encrypt
// button and the credentials in the top row, each box's Show toggle beside it, each
// credential's count under its box, the strength line under the Password's count and
// the Suggest button under the PassCode's, the warning line and the message area
// below them, each large box under a visible
// label (the text's count beside the upper one), the Decrypt button between them,
// the line on the keys at the foot. The large boxes take all the room that resizing
// gives; the window cannot be made smaller than shows every control whole.
#pragma once

#include <QLabel>
#include <QSize>
#include <QWidget>

#include "platform/qt/qt_dialog.h"

namespace tessarine {

// Object names of the labels above the two large boxes.
inline constexpr char PlainTextLabelObjectName[] = "plainTextLabel";
inline constexpr char EncryptedTextLabelObjectName[] = "encryptedTextLabel";

// The lines the window adds to the template's controls.
struct WindowLines {
  QLabel* sampleWarning;
  QLabel* messageArea;
  QLabel* plainTextCount;
  QWidget* passwordCount;
  QWidget* passCodeCount;
  QLabel* keysHint;
  QLabel* passwordStrength;
  QWidget* suggest;
  QWidget* showPassword;
  QWidget* showPassCode;
};

// Lays out window's eight controls, found through dialog, with the lines, and adds
// the labels of the large boxes, as their buddies.
void LayOutMainWindow(QWidget* window, const QtDialog& dialog, const WindowLines& lines);

// Under a dark palette, where the style draws the boxes' frames in a shade close to
// the window's, the large boxes get a border of their own (BoxBorderColour), in the
// highlight colour while they have the focus, as the credential boxes draw theirs;
// under a light palette the style's own frames stay.
void FollowPaletteInBoxBorders(const QtDialog& dialog, const QPalette& palette);

// The size the laid-out window opens at: wide enough to show a line of the armored
// block whole and the warning and the keys' line each on one line, as tall as its
// layout asks, and within four fifths of its screen's free area, which leaves room
// for the title bar and for a panel that the screen does not report; never below the
// window's minimum.
QSize DefaultWindowSize(const QWidget* window, const QtDialog& dialog, const WindowLines& lines);

}  // namespace tessarine
