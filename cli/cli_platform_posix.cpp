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
// terminal back first. Only async-signal-safe calls are made in the handlers.
constexpr int RestoringSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};
constexpr std::size_t RestoringSignalCount = sizeof RestoringSignals / sizeof RestoringSignals[0];
// Signals that stop the process (Ctrl+Z, a read or a mode change from the
// background): the terminal gets its modes back while the process is stopped, and the
// question is asked again, with the echo off, when it is continued in the foreground.
constexpr int StoppingSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};
constexpr std::size_t StoppingSignalCount = sizeof StoppingSignals / sizeof StoppingSignals[0];

volatile std::sig_atomic_t echoIsOff = 0;
// Set while the terminal has its own modes back because a stop signal came.
volatile std::sig_atomic_t restoredForStop = 0;
int echoTerminal = -1;
termios echoRestoreModes;
termios echoQuietModes;
const char* echoPrompt = "";
std::size_t echoPromptLength = 0;

void RestoreEchoAndRaise(int signalNumber) {
  if (echoIsOff != 0) {
    tcsetattr(echoTerminal, TCSAFLUSH, &echoRestoreModes);
  }
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

void StopHandler(int signalNumber);

void InstallHandler(int signalNumber, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // A mode change made from a handler must not stop the process in its turn.
  for (const int stopping : StoppingSignals) {
    sigaddset(&action.sa_mask, stopping);
  }
  sigaction(signalNumber, &action, previous);
}

void StopHandler(int signalNumber) {
  const int savedErrno = errno;
  if (echoIsOff != 0) {
    // No flush: Ctrl+Z has already dropped what was typed of the line, and what is
    // waiting after a stop from the background was typed for the shell.
    tcsetattr(echoTerminal, TCSANOW, &echoRestoreModes);
    restoredForStop = 1;
  }
  // Stop as the default action would, then come back to this handler.
  std::signal(signalNumber, SIG_DFL);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signalNumber);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  std::raise(signalNumber);
  // Continued: ContinueHandler has run. The handler's own mask returns with it.
  InstallHandler(signalNumber, StopHandler, nullptr);
  errno = savedErrno;
}

void ContinueHandler(int) {
  const int savedErrno = errno;
  // In the background the terminal stays as the shell left it; the next read stops
  // the process again (SIGTTIN) until it is brought to the foreground.
  // A continue that follows no stop of ours, with the echo still off, changes nothing.
  termios current;
  if (echoIsOff != 0 && tcgetpgrp(echoTerminal) == getpgrp() && tcgetattr(echoTerminal, &current) == 0 &&
      (restoredForStop != 0 || (current.c_lflag & ECHO) != 0)) {
    tcsetattr(echoTerminal, TCSAFLUSH, &echoQuietModes);
    restoredForStop = 0;
    // Best effort: a prompt that cannot be written changes nothing in a handler.
    [[maybe_unused]] const ssize_t written = write(echoTerminal, echoPrompt, echoPromptLength);
  }
  errno = savedErrno;
}

class RestoringSignalHandlers {
 public:
  RestoringSignalHandlers() {
    for (std::size_t index = 0; index < RestoringSignalCount; ++index) {
      InstallHandler(RestoringSignals[index], RestoreEchoAndRaise, &previous_[index]);
    }
    for (std::size_t index = 0; index < StoppingSignalCount; ++index) {
      InstallHandler(StoppingSignals[index], StopHandler, &previousStopping_[index]);
      // A shell without job control has these ignored: they stay ignored.
      if (previousStopping_[index].sa_handler == SIG_IGN) {
        sigaction(StoppingSignals[index], &previousStopping_[index], nullptr);
      }
    }
    InstallHandler(SIGCONT, ContinueHandler, &previousContinue_);
  }
  ~RestoringSignalHandlers() {
    sigaction(SIGCONT, &previousContinue_, nullptr);
    for (std::size_t index = 0; index < StoppingSignalCount; ++index) {
      sigaction(StoppingSignals[index], &previousStopping_[index], nullptr);
    }
    for (std::size_t index = 0; index < RestoringSignalCount; ++index) {
      sigaction(RestoringSignals[index], &previous_[index], nullptr);
    }
  }
  RestoringSignalHandlers(const RestoringSignalHandlers&) = delete;
  RestoringSignalHandlers& operator=(const RestoringSignalHandlers&) = delete;

 private:
  struct sigaction previous_[RestoringSignalCount];
  struct sigaction previousStopping_[StoppingSignalCount];
  struct sigaction previousContinue_;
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

  echoTerminal = terminal;
  echoRestoreModes = modes;
  echoQuietModes = quietModes;
  echoPrompt = prompt;
  echoPromptLength = std::strlen(prompt);
  RestoringSignalHandlers handlers;
  restoredForStop = 0;
  echoIsOff = 1;
  // Asked from the background, the change stops the process until it is in the
  // foreground (SIGTTOU), and is then made again.
  while (tcsetattr(terminal, TCSAFLUSH, &quietModes) != 0) {
    if (errno != EINTR) {
      echoIsOff = 0;
      return TerminalAnswer::Failed;
    }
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

  // No stop may come between the restore and the end of the question, or the
  // continue would turn the echo off again.
  sigset_t stopping;
  sigset_t previousMask;
  sigemptyset(&stopping);
  for (const int signalNumber : StoppingSignals) {
    sigaddset(&stopping, signalNumber);
  }
  sigaddset(&stopping, SIGCONT);
  sigprocmask(SIG_BLOCK, &stopping, &previousMask);
  tcsetattr(terminal, TCSAFLUSH, &modes);
  echoIsOff = 0;
  sigprocmask(SIG_SETMASK, &previousMask, nullptr);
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
