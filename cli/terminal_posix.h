// The POSIX terminal question on a descriptor that is already open, so that a test
// can put a pseudo-terminal in the place of /dev/tty.
#pragma once

#include <cstddef>

#include "cli/cli_platform.h"

namespace tessarine::cli {

// AskOnTerminal on an open terminal descriptor, which it leaves open.
TerminalAnswer AskOnTerminalDescriptor(int terminal, const char* prompt, SecretText& answer, std::size_t maximum);

}  // namespace tessarine::cli
