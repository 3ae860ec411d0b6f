// tessarine-cli: seals a text into an armored text, or opens one, from a terminal, a
// script or a mail filter, through the window's own commands.
#pragma once

#include <cstddef>

#include "cli/cli_platform.h"

namespace tessarine::cli {

// The most bytes read as the text; far above the window's limits, so that their own
// checks report the real length of a text that is too long.
inline constexpr std::size_t InputMaximum = 1 << 20;

struct CliStreams {
  int input = StandardInputDescriptor;
  int output = StandardOutputDescriptor;
  int error = StandardErrorDescriptor;
};

// Runs the program on its arguments and returns its exit code (cli/exit_codes.h).
// The result goes to streams.output; every message, one line each, to streams.error.
int RunCli(int argc, const char* const argv[], const CliStreams& streams);

}  // namespace tessarine::cli
