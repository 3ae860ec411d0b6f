// What the command-line companion needs of its operating system: descriptors, the
// standard streams and the terminal. One implementation file per platform, chosen
// by the build.
#pragma once

#include <cstddef>

#include "cli/secret_text.h"

namespace tessarine::cli {

inline constexpr int StandardInputDescriptor = 0;
inline constexpr int StandardOutputDescriptor = 1;
inline constexpr int StandardErrorDescriptor = 2;

// Opens the file for reading its bytes unchanged; a descriptor, or -1 with errno set.
int OpenFileForReading(const char* path);
void CloseDescriptor(int descriptor);

// Reads at most count bytes into buffer: the number read, 0 at the end, -1 on an
// error (errno set). Interrupted reads are retried.
long ReadDescriptor(int descriptor, char* buffer, std::size_t count);

// Writes all count bytes; false on an error (errno set).
bool WriteDescriptor(int descriptor, const char* bytes, std::size_t count);

// Makes the standard streams carry bytes unchanged (no line-break translation).
void PrepareStandardStreams();

// The line break that decrypt writes unless asked for CR LF.
const char* PlatformLineBreak();

enum class TerminalAnswer {
  Answered,    // answer holds the line typed, without its line break
  NoTerminal,  // the process has no terminal to ask on
  Failed,      // the terminal could not be read or its echo not turned off
  TooLong,     // the line typed was longer than maximum bytes; answer is empty
  OutOfMemory,
};

// Shows prompt on the controlling terminal, reads one line with echo turned off and
// restores the terminal as it was, also when a signal ends the process meanwhile.
TerminalAnswer AskOnTerminal(const char* prompt, SecretText& answer, std::size_t maximum);

}  // namespace tessarine::cli
