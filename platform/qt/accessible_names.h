// What assistive technology learns of the Linux window: the window is a dialog; every
// box carries its name, which Qt hands on to AT-SPI, and each label is the buddy of
// its box; the Password and PassCode boxes are password fields that give nothing of
// their text away, neither when asked nor in any event; the sample-credentials
// warning is a notification, read out when it appears.
#pragma once

#include "platform/qt/qt_dialog.h"

namespace tessarine {

// The object names that the window and its warning line answer to.
inline constexpr char MainDialogObjectName[] = "ID_MAIN_DIALOG";
inline constexpr char SampleWarningObjectName[] = "sampleCredentialsWarning";

// Installs the interfaces above for assistive technology; before the window is made.
void InstallAccessibleInterfaces();

// The name that screen readers give the box with that identifier, or "" for none.
const char* NameOfBox(int controlId);

// Names the four boxes and makes each template label the buddy of its box. Needs the
// dialog's eight controls added.
void NameControlsForAssistiveTechnology(const QtDialog& dialog);

}  // namespace tessarine
