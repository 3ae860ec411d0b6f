// Names for assistive technology on the Linux window: the window is a dialog, each
// label becomes the buddy of its box, and every box carries its name, which Qt hands
// on to AT-SPI.
#pragma once

#include "platform/qt/qt_dialog.h"

namespace tessarine {

// The main window (object name "ID_MAIN_DIALOG") is a dialog to assistive
// technology; before the window is made.
void NameMainDialogForAssistiveTechnology();

// Needs the dialog's eight controls added.
void NameControlsForAssistiveTechnology(const QtDialog& dialog);

}  // namespace tessarine
