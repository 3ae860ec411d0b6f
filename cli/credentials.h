// Where the Password and the PassCode come from: the first line of a file or of a
// descriptor, or a question on the terminal.
#pragma once

#include <cstddef>
#include <string>

#include "cli/arguments.h"
#include "cli/secret_text.h"

namespace tessarine::cli {

// Far above the 22 characters of the longest Password, so that the window's own
// check still reports the length of a wrong one.
inline constexpr std::size_t CredentialLineMaximum = 1024;

enum class LineRead { Read, Failed, TooLong, OutOfMemory };

// Reads the first line of the descriptor one byte at a time, so nothing behind it is
// consumed (two credentials can share one descriptor). The line is kept without its
// LF or CR LF; at most maximum bytes of it. Failed leaves errno set.
LineRead ReadFirstLine(int descriptor, SecretText& line, std::size_t maximum);

enum class Credential { Password, PassCode };

struct CredentialFailure {
  int exitCode = 0;
  std::string message;  // one line, without the program's name
};

// How often the terminal asks for one credential before the run ends.
inline constexpr int TerminalAttempts = 3;

// Fills value from the option's source. On the terminal an answer outside the
// credential's length rule is refused with the window's message, and with confirm
// (encrypt) it is asked twice and two different answers are refused; either way it
// is asked again, TerminalAttempts times in all.
bool ObtainCredential(const CredentialOption& option, Credential credential, bool confirm, SecretText& value,
                      CredentialFailure& failure);

}  // namespace tessarine::cli
