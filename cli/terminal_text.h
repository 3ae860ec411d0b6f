// The text typed at a terminal: whether the text comes from one, and what the user
// presses there to end it.
#pragma once

namespace tessarine::cli {

// The descriptor is a terminal (a console on Windows).
bool IsTerminal(int descriptor);

// The keys that end a text typed at the terminal: "Ctrl+D" on a POSIX terminal.
const char* EndOfTextKeys();

}  // namespace tessarine::cli
