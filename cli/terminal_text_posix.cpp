#include <unistd.h>

#include "cli/terminal_text.h"

namespace tessarine::cli {

bool IsTerminal(int descriptor) { return isatty(descriptor) == 1; }

const char* EndOfTextKeys() { return "Ctrl+D"; }

}  // namespace tessarine::cli
