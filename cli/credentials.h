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

// Fills value from the option's source. On the terminal the Password of Encrypt is
// asked twice (confirm) and two different answers are refused.
bool ObtainCredential(const CredentialOption& option, Credential credential, bool confirm, SecretText& value,
                      CredentialFailure& failure);

}  // namespace tessarine::cli
