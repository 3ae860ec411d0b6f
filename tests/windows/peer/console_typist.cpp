// Types at a console program through a pseudo-terminal, as a user at a Linux
// terminal would: Wine gives a program whose standard input is a terminal a console
// of its own on that terminal.
//   tessarine_console_typist SCREEN OUTPUT [PROMPT ANSWER]... -- COMMAND [ARGUMENT]...
// COMMAND runs with the terminal as its standard input and standard error, and as
// its standard output too when OUTPUT is "-"; otherwise standard output goes to the
// file OUTPUT. Each ANSWER is typed, followed by Enter, once its PROMPT has appeared
// on the screen after the one before. SCREEN receives what the program showed on
// the terminal with the terminal's control sequences taken out. Exits with the
// program's exit status, 124 when it waited longer than 30 s or a prompt never
// came, 125 when it could not be run.
//
// Wine's console takes the terminal over (no echo, no line editing by the terminal)
// only after it has drawn the first prompt; an answer is typed once it has. It
// leaves the terminal's signal keys on, so Ctrl+Z would stop the program as a Linux
// terminal does: the typist turns that key off, so that Ctrl+Z reaches the console
// as a key, as on Windows.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/file_bytes.h"

namespace {

constexpr int PollMilliseconds = 50;
constexpr int TimeoutMilliseconds = 30000;
constexpr char Escape = '\x1b';

[[noreturn]] void ChildFails(const char* what) {
  const std::string line = std::string("console typist: ") + what + ": " + std::strerror(errno) + "\n";
  (void)!write(2, line.data(), line.size());
  _exit(125);
}

// The text of the terminal output without its control sequences (CSI sequences, and
// OSC strings such as a window title) and without CR.
std::string ScreenText(const std::string& transcript) {
  std::string text;
  for (std::size_t index = 0; index < transcript.size(); ++index) {
    const char byte = transcript[index];
    if (byte == Escape && index + 1 < transcript.size() && transcript[index + 1] == '[') {
      index += 2;
      while (index < transcript.size() && !(transcript[index] >= '@' && transcript[index] <= '~')) {
        ++index;
      }
    } else if (byte == Escape && index + 1 < transcript.size() && transcript[index + 1] == ']') {
      index += 2;
      while (index < transcript.size() && transcript[index] != '\a' && transcript[index] != Escape) {
        ++index;
      }
      if (index < transcript.size() && transcript[index] == Escape) {
        ++index;  // the backslash of ESC backslash
      }
    } else if (byte == Escape) {
      ++index;  // a two-byte sequence
    } else if (byte != '\r') {
      text += byte;
    }
  }
  return text;
}

// The console has the terminal: the terminal itself neither echoes nor edits lines.
bool ConsoleHasTerminal(int master) {
  termios modes;
  if (tcgetattr(master, &modes) != 0 || (modes.c_lflag & (ECHO | ICANON)) != 0) {
    return false;
  }
  if (modes.c_cc[VSUSP] != _POSIX_VDISABLE) {
    modes.c_cc[VSUSP] = _POSIX_VDISABLE;
    return tcsetattr(master, TCSANOW, &modes) == 0;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int separator = 3;
  while (separator < argc && std::strcmp(argv[separator], "--") != 0) {
    ++separator;
  }
  if (argc < 5 || separator >= argc - 1 || (separator - 3) % 2 != 0) {
    std::fprintf(stderr, "usage: %s SCREEN OUTPUT [PROMPT ANSWER]... -- COMMAND [ARGUMENT]...\n", argv[0]);
    return 125;
  }
  const std::string screenPath = argv[1];
  const std::string outputPath = argv[2];
  std::vector<std::pair<std::string, std::string>> answers;
  for (int index = 3; index < separator; index += 2) {
    answers.emplace_back(argv[index], argv[index + 1]);
  }

  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || ptsname(master) == nullptr) {
    std::perror("pseudo-terminal");
    return 125;
  }
  const std::string slaveName = ptsname(master);
  // Held open here so that the terminal stays up while the child opens it.
  const int heldSlave = open(slaveName.c_str(), O_RDWR | O_NOCTTY);

  const pid_t child = fork();
  if (child == 0) {
    if (setsid() < 0) ChildFails("setsid");
    const int slave = open(slaveName.c_str(), O_RDWR);
    if (slave < 0) ChildFails("open the terminal");
    const int output = outputPath == "-" ? slave : open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (output < 0) ChildFails("open the output file");
    if (dup2(slave, 0) < 0 || dup2(output, 1) < 0 || dup2(slave, 2) < 0) ChildFails("dup2");
    for (int descriptor = 3; descriptor < 1024; ++descriptor) {
      close(descriptor);
    }
    execvp(argv[separator + 1], argv + separator + 1);
    ChildFails("exec");
  }
  if (child < 0) {
    std::perror("fork");
    return 125;
  }

  std::string transcript;
  std::size_t next = 0;
  std::size_t searchFrom = 0;
  int waited = 0;
  int status = 0;
  bool timedOut = false;
  for (;;) {
    pollfd ready{master, POLLIN, 0};
    const bool readable = poll(&ready, 1, PollMilliseconds) > 0 && (ready.revents & POLLIN) != 0;
    if (readable) {
      char chunk[512];
      const ssize_t got = read(master, chunk, sizeof chunk);
      if (got > 0) {
        transcript.append(chunk, static_cast<std::size_t>(got));
      }
    }
    if (next < answers.size() && ConsoleHasTerminal(master)) {
      const std::string screen = ScreenText(transcript);
      const std::size_t found = screen.find(answers[next].first, searchFrom);
      if (found != std::string::npos) {
        const std::string typed = answers[next].second + "\r";
        if (write(master, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) {
          std::perror("typing");
        }
        searchFrom = found + answers[next].first.size();
        ++next;
      }
    }
    if (readable) {
      continue;
    }
    if (waitpid(child, &status, WNOHANG) == child) {
      char chunk[512];
      ssize_t got = 0;
      while (poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN) != 0 && (got = read(master, chunk, sizeof chunk)) > 0) {
        transcript.append(chunk, static_cast<std::size_t>(got));
      }
      break;
    }
    waited += PollMilliseconds;
    if (waited > TimeoutMilliseconds && !timedOut) {
      timedOut = true;
      kill(child, SIGKILL);
    }
  }
  close(heldSlave);
  close(master);
  if (!tessarine::test::WriteFileBytes(screenPath, ScreenText(transcript)) ||
      !tessarine::test::WriteFileBytes(screenPath + ".raw", transcript)) {
    std::fprintf(stderr, "cannot write %s\n", screenPath.c_str());
    return 125;
  }
  if (timedOut || next < answers.size()) {
    std::fprintf(stderr, "console typist: %s; the screen showed:\n%s\n",
                 timedOut ? "the program waited too long" : "a prompt never came", ScreenText(transcript).c_str());
    return 124;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 125;
}
