// Process-wide protection of the secrets a front end holds, made once at start-up.
#pragma once

namespace tessarine {

// On Linux: the process becomes non-dumpable (no core file, and other processes of
// the same user can no longer read its memory or attach to it) and its core limit
// drops to 0, so that no crash or SIGQUIT writes the text or a credential to disk.
// On Windows: libraries come from the system folder only, never from the program's
// folder, and the mitigation policies that cost this program nothing are set
// (process_hardening_win32.h). The page has nothing to do. Failures change nothing.
void HardenProcess();

}  // namespace tessarine
