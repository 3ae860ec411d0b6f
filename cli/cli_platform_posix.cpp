#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "cli/cli_platform.h"
#include "cli/terminal_posix.h"
#include "runtime/secure_fill.h"

namespace tessarine::cli {

namespace {

constexpr char TerminalPath[] = "/dev/tty";

// Signals that would end the process while the echo is off; their handler puts the
// terminal back first. Only async-signal-safe calls are made in it.
constexpr int RestoringSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};
constexpr std::size_t RestoringSignalCount = sizeof RestoringSignals / sizeof RestoringSignals[0];

volatile std::sig_atomic_t echoIsOff = 0;
int echoTerminal = -1;
termios echoRestoreModes;

void RestoreEchoAndRaise(int signalNumber) {
  if (echoIsOff != 0) {
    tcsetattr(echoTerminal, TCSAFLUSH, &echoRestoreModes);
  }
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

class RestoringSignalHandlers {
 public:
  RestoringSignalHandlers() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = RestoreEchoAndRaise;
    sigemptyset(&action.sa_mask);
    for (std::size_t index = 0; index < RestoringSignalCount; ++index) {
      sigaction(RestoringSignals[index], &action, &previous_[index]);
    }
  }
  ~RestoringSignalHandlers() {
    for (std::size_t index = 0; index < RestoringSignalCount; ++index) {
      sigaction(RestoringSignals[index], &previous_[index], nullptr);
    }
  }
  RestoringSignalHandlers(const RestoringSignalHandlers&) = delete;
  RestoringSignalHandlers& operator=(const RestoringSignalHandlers&) = delete;

 private:
  struct sigaction previous_[RestoringSignalCount];
};

}  // namespace

int OpenFileForReading(const char* path) { return open(path, O_RDONLY | O_CLOEXEC); }

void CloseDescriptor(int descriptor) { close(descriptor); }

long ReadDescriptor(int descriptor, char* buffer, std::size_t count) {
  for (;;) {
    const ssize_t result = read(descriptor, buffer, count);
    if (result >= 0 || errno != EINTR) {
      return static_cast<long>(result);
    }
  }
}

bool WriteDescriptor(int descriptor, const char* bytes, std::size_t count) {
  while (count != 0) {
    const ssize_t written = write(descriptor, bytes, count);
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

void PrepareStandardStreams() {}

const char* PlatformLineBreak() { return "\n"; }

TerminalAnswer AskOnTerminalDescriptor(int terminal, const char* prompt, SecretText& answer, std::size_t maximum) {
  answer.Clear();
  termios modes;
  if (tcgetattr(terminal, &modes) != 0) {
    return TerminalAnswer::Failed;
  }
  const termios quietModes = [&modes] {
    termios quiet = modes;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
    return quiet;
  }();

  RestoringSignalHandlers handlers;
  echoTerminal = terminal;
  echoRestoreModes = modes;
  echoIsOff = 1;
  if (tcsetattr(terminal, TCSAFLUSH, &quietModes) != 0) {
    echoIsOff = 0;
    return TerminalAnswer::Failed;
  }
  WriteDescriptor(terminal, prompt, std::strlen(prompt));

  TerminalAnswer result = TerminalAnswer::Answered;
  char byte = 0;
  for (;;) {
    const long got = ReadDescriptor(terminal, &byte, 1);
    if (got < 0) {
      result = TerminalAnswer::Failed;
      break;
    }
    if (got == 0 || byte == '\n') {
      break;
    }
    if (result != TerminalAnswer::Answered) {
      continue;  // the rest of a refused line is read and dropped
    }
    if (answer.Size() == maximum) {
      result = TerminalAnswer::TooLong;
    } else if (!answer.Append(byte)) {
      result = TerminalAnswer::OutOfMemory;
    }
  }
  SecureZero(&byte, sizeof byte);

  tcsetattr(terminal, TCSAFLUSH, &modes);
  echoIsOff = 0;
  // The Enter key was not echoed either.
  WriteDescriptor(terminal, "\n", 1);
  if (result != TerminalAnswer::Answered) {
    answer.Clear();
  } else if (answer.Size() != 0 && answer.Data()[answer.Size() - 1] == '\r') {
    answer.Truncate(answer.Size() - 1);
  }
  return result;
}

TerminalAnswer AskOnTerminal(const char* prompt, SecretText& answer, std::size_t maximum) {
  const int terminal = open(TerminalPath, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0) {
    answer.Clear();
    return TerminalAnswer::NoTerminal;
  }
  const TerminalAnswer result = AskOnTerminalDescriptor(terminal, prompt, answer, maximum);
  close(terminal);
  return result;
}

}  // namespace tessarine::cli
