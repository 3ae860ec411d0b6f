// The Windows console in UTF-8: what is typed there arrives as UTF-16 and becomes
// UTF-8, what is written there goes out as UTF-16, so that a console shows and
// takes every character as a Linux terminal does. Files and pipes keep their bytes.
// The Windows platform file's own helper (cli/cli_platform.h is the contract).
#pragma once

#include <windows.h>

#include <cstddef>

#include "cli/wide_text.h"

namespace tessarine::cli {

// Whether the handle is a console (only a console has a mode).
bool IsConsoleHandle(HANDLE handle);

// Writes count bytes of UTF-8 to a console as UTF-16, in chunks that end at a
// character's end. A byte that begins no UTF-8 character shows as U+FFFD. False
// when the console refuses.
bool WriteUtf8ToConsole(HANDLE console, const char* bytes, std::size_t count);

enum class ConsoleUnit {
  Read,
  Ended,   // the console gave nothing more (the line ended, or the read was cut off)
  Failed,
};

// Reads one UTF-16 unit from the console and writes the UTF-8 bytes it completes
// to destination (room for Utf16UnitUtf8Maximum); *count receives their number.
// The unit read is wiped.
ConsoleUnit ReadConsoleUnit(HANDLE console, Utf16Decoding& decoding, char* destination, std::size_t* count);

// Reads what a console gives as UTF-8, at most count bytes into buffer, for a text
// typed there: the number of bytes, 0 at the end (a line that begins with Ctrl+Z, as
// the console's own file reading has it), -1 on an error. Bytes of a character that
// did not fit are kept, wiped, for the next call.
long ReadConsoleAsUtf8(HANDLE console, char* buffer, std::size_t count);

}  // namespace tessarine::cli
