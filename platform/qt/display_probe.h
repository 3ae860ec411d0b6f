// Whether a window can be made at all. Qt aborts the process when its platform
// cannot start (no display), so this is asked before the application object exists.
#pragma once

#include <string>

namespace tessarine {

// True when one of the platforms Qt will try (QT_QPA_PLATFORM, a list separated by
// ';', or, when it is not set, the Wayland compositor of $WAYLAND_DISPLAY and the X
// server of $DISPLAY) can show a window: its server accepts a connection. Otherwise
// reason says why, in one line.
bool ProbeDisplay(std::string& reason);

}  // namespace tessarine
