// The Linux window's own layout, as a desktop window is laid out rather than at the
// template's rectangles: the desktop's font for the labels and buttons and a
// fixed-pitch font for the armored block, in which I, l and 1 differ; the Encrypt
// button and the credentials in the top row, the warning line below them, each large
// box under a visible label, the Decrypt button between them. The large boxes take
// all the room that resizing gives; the window cannot be made smaller than shows
// every control whole.
#pragma once

#include <QLabel>
#include <QSize>
#include <QWidget>

#include "platform/qt/qt_dialog.h"

namespace tessarine {

// Object names of the labels above the two large boxes.
inline constexpr char PlainTextLabelObjectName[] = "plainTextLabel";
inline constexpr char EncryptedTextLabelObjectName[] = "encryptedTextLabel";

// Lays out window's eight controls, found through dialog, with the warning line, and
// adds the labels of the large boxes, as their buddies.
void LayOutMainWindow(QWidget* window, const QtDialog& dialog, QLabel* sampleWarning);

// The size the laid-out window opens at: wide enough to show a line of the armored
// block whole, as tall as its layout asks, and within four fifths of its screen's
// free area, which leaves room for the title bar and for a panel that the screen
// does not report; never below the window's minimum.
QSize DefaultWindowSize(const QWidget* window, const QtDialog& dialog);

}  // namespace tessarine
