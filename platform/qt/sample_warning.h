// The warning line of the Linux window, shown while the Password and PassCode boxes
// hold the sample credentials that every copy of Tessarine starts with: a block
// sealed under them opens in anyone's copy.
#pragma once

#include <QLabel>
#include <QWidget>

// HoldsSampleCredentials, the core's test for when the line shows.
#include "app/sample_credentials.h"

namespace tessarine {

// The line with SampleCredentialsWarning, a warning notice wrapped to the window's
// width that keeps its room while hidden; it answers to SampleWarningObjectName.
QLabel* MakeSampleWarning(QWidget* parent);

}  // namespace tessarine
