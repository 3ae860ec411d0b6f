// Names for assistive technology on the Linux window: each label becomes the buddy
// of its box, and every box carries its name, which Qt hands on to AT-SPI.
#pragma once

#include "platform/qt/qt_dialog.h"

namespace tessarine {

// Needs the dialog's eight controls added.
void NameControlsForAssistiveTechnology(const QtDialog& dialog);

}  // namespace tessarine
