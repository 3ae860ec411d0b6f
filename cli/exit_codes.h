// The exit codes of tessarine-cli, distinct for scripts.
#pragma once

#include "app/commands.h"

namespace tessarine::cli {

inline constexpr int ExitDone = 0;
inline constexpr int ExitAltered = 1;      // altered, or a wrong Password or PassCode
inline constexpr int ExitBadInput = 2;     // a length limit, a NUL byte, a missing file, a bad command line
inline constexpr int ExitRandomFailed = 3;  // the random source could not be opened or failed to draw
inline constexpr int ExitTooShort = 4;     // too short, no armored text found, or several
inline constexpr int ExitOutOfMemory = 5;  // a buffer could not be allocated

// Taken from how the command ended, never from its message.
constexpr int ExitCodeOf(CommandResult result) {
  switch (result) {
    case CommandResult::Done:
      return ExitDone;
    case CommandResult::Altered:
      return ExitAltered;
    case CommandResult::InputRejected:
      return ExitBadInput;
    case CommandResult::RandomSourceFailed:
      return ExitRandomFailed;
    case CommandResult::TooShort:
    case CommandResult::SeveralBlocks:
      return ExitTooShort;
    case CommandResult::OutOfMemory:
      return ExitOutOfMemory;
  }
  return ExitOutOfMemory;
}

}  // namespace tessarine::cli
