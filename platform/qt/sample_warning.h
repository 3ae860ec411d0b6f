// The warning line of the Linux window, shown while the Password and PassCode boxes
// hold the sample credentials that every copy of Tessarine starts with: a block
// sealed under them opens in anyone's copy.
#pragma once

#include <QLabel>
#include <QWidget>

#include "app/dialog.h"

namespace tessarine {

// True while the Password and PassCode boxes hold the sample credentials, compared
// as the commands read them: the boxes' bytes, which are wiped after the comparison.
bool HoldsSampleCredentials(DialogInterface& dialog);

// The line with SampleCredentialsWarning, a warning notice wrapped to the window's
// width that keeps its room while hidden; it answers to SampleWarningObjectName.
QLabel* MakeSampleWarning(QWidget* parent);

}  // namespace tessarine
