#include "tests/cli/program_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

namespace tessarine::test {

namespace {

constexpr int ChildDescriptorLimit = 1024;
// Above every descriptor that a test asks for, so that moving the pipes into their
// places never overwrites one another.
constexpr int ParkedDescriptorBase = 200;
constexpr int TerminalTimeoutMilliseconds = 30000;

[[noreturn]] void ChildFails(const char* what) {
  const std::string line = std::string("program runner: ") + what + ": " + std::strerror(errno) + "\n";
  (void)!write(2, line.data(), line.size());
  _exit(127);
}

constexpr int PollMilliseconds = 50;
// Ctrl+D: at the start of a line, the end of what a terminal gives.
constexpr char EndOfText = '\x04';

// Types the answers as their prompts appear and collects the transcript until the
// child has ended; a child that waits too long is killed. Returns the wait status.
int TypeAnswersUntilExit(pid_t child, int master, const ProgramRun& run, std::string& transcript) {
  std::size_t next = 0;
  std::size_t searchFrom = 0;
  int waited = 0;
  for (;;) {
    pollfd ready{master, POLLIN, 0};
    if (poll(&ready, 1, PollMilliseconds) > 0 && (ready.revents & POLLIN) != 0) {
      char chunk[256];
      const ssize_t got = read(master, chunk, sizeof chunk);
      if (got > 0) {
        transcript.append(chunk, static_cast<std::size_t>(got));
      }
      if (next < run.terminalAnswers.size()) {
        const std::string& prompt = run.terminalAnswers[next].first;
        const std::size_t found = transcript.find(prompt, searchFrom);
        if (found != std::string::npos) {
          const std::string& answer = run.terminalAnswers[next].second;
          const std::string typed = !answer.empty() && answer.back() == EndOfText ? answer : answer + "\n";
          EXPECT_EQ(write(master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
          searchFrom = found + prompt.size();
          ++next;
        }
      }
      continue;
    }
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      char chunk[256];
      ssize_t got = 0;
      while (poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN) != 0 && (got = read(master, chunk, sizeof chunk)) > 0) {
        transcript.append(chunk, static_cast<std::size_t>(got));
      }
      return status;
    }
    waited += PollMilliseconds;
    if (waited > TerminalTimeoutMilliseconds) {
      ADD_FAILURE() << "the program waited too long on its terminal; transcript: " << transcript;
      kill(child, SIGKILL);
    }
  }
}

}  // namespace

TemporaryDirectory::TemporaryDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tessarine-cli-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
  }
  path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TemporaryDirectory::Write(const std::string& name, const std::string& bytes) const {
  const std::string path = Path(name);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  EXPECT_TRUE(file.good()) << path;
  return path;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<std::string> DirectoryListing(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

ProgramResult RunProgram(const ProgramRun& run) {
  ProgramResult result;
  TemporaryDirectory files;
  const std::string inputPath = files.Write("stdin", run.input);
  const std::string outputPath = files.Path("stdout");
  const std::string errorPath = files.Path("stderr");

  std::vector<std::pair<int, int>> pipes;  // child's number, read end
  for (const auto& [number, bytes] : run.descriptors) {
    int ends[2];
    if (pipe(ends) != 0) {
      ADD_FAILURE() << "pipe: " << std::strerror(errno);
      return result;
    }
    // The scripted bytes are few: they fit in the pipe before the child reads.
    EXPECT_EQ(write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(ends[1]);
    pipes.emplace_back(number, ends[0]);
  }

  int master = -1;
  int heldSlave = -1;
  std::string slaveName;
  if (!run.terminalAnswers.empty() || run.textOnTerminal || run.outputOnTerminal) {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || ptsname(master) == nullptr) {
      ADD_FAILURE() << "pseudo-terminal: " << std::strerror(errno);
      return result;
    }
    slaveName = ptsname(master);
    // Held open here so that the terminal stays up while the child reopens it.
    heldSlave = open(slaveName.c_str(), O_RDWR | O_NOCTTY);
  }

  int outputPipe[2] = {-1, -1};
  if (run.outputThroughPipe && pipe(outputPipe) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return result;
  }

  std::vector<std::string> arguments{TESSARINE_CLI_PROGRAM};
  arguments.insert(arguments.end(), run.arguments.begin(), run.arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);

  const pid_t child = fork();
  if (child == 0) {
    // A session of its own: no controlling terminal unless the pseudo-terminal's
    // slave, opened first, becomes it.
    if (setsid() < 0) ChildFails("setsid");
    int slave = -1;
    if (master >= 0) {
      slave = open(slaveName.c_str(), O_RDWR);
      if (slave < 0) ChildFails("open the terminal");
    }
    const bool onTerminal = slave >= 0 && run.textOnTerminal;
    const int input = onTerminal ? slave : open(inputPath.c_str(), O_RDONLY);
    const int output = run.outputThroughPipe                ? outputPipe[1]
                       : slave >= 0 && run.outputOnTerminal ? slave
                                                            : open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int error = onTerminal ? slave : open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (input < 0 || output < 0 || error < 0) ChildFails("open the standard streams");
    if (dup2(input, 0) < 0 || dup2(output, 1) < 0 || dup2(error, 2) < 0) ChildFails("dup2");
    std::vector<std::pair<int, int>> parked;
    for (std::size_t index = 0; index < pipes.size(); ++index) {
      const int place = fcntl(pipes[index].second, F_DUPFD, ParkedDescriptorBase + static_cast<int>(index));
      if (place < 0) ChildFails("park a pipe");
      parked.emplace_back(pipes[index].first, place);
    }
    for (int descriptor = 3; descriptor < ChildDescriptorLimit; ++descriptor) {
      bool keep = false;
      for (const auto& [number, place] : parked) keep = keep || place == descriptor;
      if (!keep) close(descriptor);
    }
    for (const auto& [number, place] : parked) {
      if (dup2(place, number) < 0) ChildFails("dup2 a pipe");
    }
    for (const auto& [number, place] : parked) {
      bool wanted = false;
      for (const auto& [otherNumber, otherPlace] : parked) wanted = wanted || otherNumber == place;
      if (!wanted) close(place);
    }
    signal(SIGPIPE, SIG_DFL);
    constexpr uid_t Nobody = 65534;
    if (run.unprivileged && geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0)) {
      ChildFails("become nobody");
    }
    execv(argv[0], argv.data());
    ChildFails("execv");
  }
  for (const auto& [number, readEnd] : pipes) {
    close(readEnd);
  }
  if (run.outputThroughPipe) {
    close(outputPipe[1]);
  }
  if (child < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    return result;
  }
  int status = 0;
  if (master >= 0) {
    status = TypeAnswersUntilExit(child, master, run, result.terminal);
    close(heldSlave);
    close(master);
  } else {
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.output = ReadWholeFile(outputPath);
  if (run.outputThroughPipe) {
    char chunk[4096];
    ssize_t got = 0;
    while ((got = read(outputPipe[0], chunk, sizeof chunk)) > 0) {
      result.output.append(chunk, static_cast<std::size_t>(got));
    }
    close(outputPipe[0]);
  }
  result.error = ReadWholeFile(errorPath);
  return result;
}

}  // namespace tessarine::test
