#include <io.h>
#include <windows.h>

#include "cli/terminal_text.h"

namespace tessarine::cli {

// _isatty holds the NUL device for a terminal too; only a console has a mode.
bool IsTerminal(int descriptor) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

// The console ends a typed text at a line that holds Ctrl+Z alone.
const char* EndOfTextKeys() { return "Ctrl+Z, then Enter"; }

}  // namespace tessarine::cli
