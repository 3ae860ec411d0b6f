// The credential questions under a shell with job control, on a pseudo-terminal: the
// program is stopped (Ctrl+Z, or a read from the background) and continued (fg) at
// every question, and what is typed afterwards is never shown on the terminal; and as
// a session's own command, where a stop never comes.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/program_runner.h"

namespace tessarine::cli {
namespace {

constexpr char ShellPrompt[] = "shell> ";
constexpr const char* Questions[] = {"Password again: ", "PassCode again: ", "Password: ", "PassCode: "};
constexpr char Password[] = "Qzx7Vb82mLw";
constexpr char PassCode[] = "Zr8w";

// An interactive bash, or another command, that leads a session whose controlling
// terminal is the slave side of a pseudo-terminal; this side types and reads
// everything the terminal shows.
class SessionOnTerminal {
 public:
  bool Start(const std::string& directory) {
    return Start(directory, {"/bin/bash", "--norc", "--noprofile", "--noediting", "-i"}, false);
  }

  // Runs the command as the session's leader, with the pseudo-terminal as its
  // controlling terminal and its standard streams (standard input from the file
  // "text" in directory when textFromFile).
  bool Start(const std::string& directory, std::vector<std::string> command, bool textFromFile) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return false;
    const std::string slaveName = ptsname(master_);
    slave_ = open(slaveName.c_str(), O_RDWR | O_NOCTTY);
    std::vector<char*> argv;
    for (std::string& argument : command) argv.push_back(argument.data());
    argv.push_back(nullptr);
    shell_ = fork();
    if (shell_ == 0) {
      setsid();
      const int slave = open(slaveName.c_str(), O_RDWR);
      if (slave < 0 || ioctl(slave, TIOCSCTTY, 0) != 0) _exit(126);
      if (chdir(directory.c_str()) != 0) _exit(126);
      const int input = textFromFile ? open("text", O_RDONLY) : slave;
      if (input < 0) _exit(126);
      dup2(input, 0);
      dup2(slave, 1);
      dup2(slave, 2);
      close(slave);
      close(master_);
      close(slave_);
      setenv("PS1", ShellPrompt, 1);
      setenv("TERM", "dumb", 1);
      execv(argv[0], argv.data());
      _exit(127);
    }
    return shell_ > 0 && slave_ >= 0;
  }

  // Whether the terminal echoes what is typed now.
  bool Echoes() const {
    termios modes;
    return tcgetattr(slave_, &modes) == 0 && (modes.c_lflag & ECHO) != 0;
  }

  // The exit status of the session's leader once it has ended, -1 after 20 s.
  int WaitForExit() {
    for (int wait = 0; wait < 400; ++wait) {
      int status = 0;
      if (waitpid(shell_, &status, WNOHANG) == shell_) {
        shell_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      Read(50);
    }
    return -1;
  }

  ~SessionOnTerminal() {
    if (shell_ > 0) {
      kill(shell_, SIGKILL);
      waitpid(shell_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }

  void Type(const std::string& keys) { ASSERT_EQ(write(master_, keys.data(), keys.size()), ssize_t(keys.size())); }

  // Reads until needle shows at or after position from; its position, or npos after 20 s.
  std::size_t WaitFor(const std::string& needle, std::size_t from) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
      const std::size_t found = shown_.find(needle, from);
      if (found != std::string::npos) return found;
      if (std::chrono::steady_clock::now() > deadline) return std::string::npos;
      Read(100);
    }
  }

  // The first question or shell prompt at or after from: its text and position.
  std::pair<std::string, std::size_t> NextQuestionOrPrompt(std::size_t from) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
      std::pair<std::string, std::size_t> first{"", std::string::npos};
      for (const char* text : Questions) {
        const std::size_t at = shown_.find(text, from);
        // "Password: " inside "Password again: " cannot be, but an earlier start wins.
        if (at < first.second) first = {text, at};
      }
      const std::size_t prompt = shown_.find(ShellPrompt, from);
      if (prompt < first.second) first = {ShellPrompt, prompt};
      if (first.second != std::string::npos) return first;
      if (std::chrono::steady_clock::now() > deadline) return first;
      Read(100);
    }
  }

  const std::string& Shown() const { return shown_; }
  std::size_t End() const { return shown_.size(); }

 private:
  void Read(int milliseconds) {
    pollfd ready{master_, POLLIN, 0};
    if (poll(&ready, 1, milliseconds) > 0) {
      char chunk[512];
      const ssize_t got = read(master_, chunk, sizeof chunk);
      if (got > 0) shown_.append(chunk, static_cast<std::size_t>(got));
    }
  }

  int master_ = -1;
  int slave_ = -1;  // held open to look at the terminal's modes
  pid_t shell_ = -1;
  std::string shown_;
};

// Runs one command line in the shell and answers every question after stopping and
// continuing the program there: Ctrl+Z and fg, or (backgroundFirst) Ctrl+Z, bg, the
// stop of its read from the background, and fg. Returns false when something did not
// show up.
::testing::AssertionResult AnswerEveryQuestionAfterAStop(SessionOnTerminal& shell, const std::string& command,
                                                         bool backgroundFirst, int& questions) {
  std::size_t cursor = shell.End();
  shell.Type(command + "\n");
  questions = 0;
  for (;;) {
    const auto [question, at] = shell.NextQuestionOrPrompt(cursor);
    if (at == std::string::npos) return ::testing::AssertionFailure() << "no question and no prompt";
    if (question == ShellPrompt) {
      return ::testing::AssertionSuccess();
    }
    ++questions;
    cursor = at + question.size();
    shell.Type("\x1a");
    std::size_t stopped = shell.WaitFor("Stopped", cursor);
    if (stopped == std::string::npos) return ::testing::AssertionFailure() << "Ctrl+Z did not stop it at " << question;
    cursor = shell.WaitFor(ShellPrompt, stopped);
    if (cursor == std::string::npos) return ::testing::AssertionFailure() << "no shell after the stop";
    if (backgroundFirst && questions == 1) {
      shell.Type("bg\n");
      // Its read from the background stops it again; the shell tells when asked.
      const std::size_t continued = shell.WaitFor("&", cursor);
      if (continued == std::string::npos) return ::testing::AssertionFailure() << "bg did not continue it";
      stopped = std::string::npos;
      // Under load the program may take a while to reach its read: the shell is asked
      // again for up to ten seconds, not a fixed number of times in a row.
      for (int ask = 0; ask < 200 && stopped == std::string::npos; ++ask) {
        if (ask != 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::size_t asked = shell.End();
        shell.Type("jobs\n");
        shell.WaitFor(ShellPrompt, asked);
        stopped = shell.Shown().find("Stopped", asked);
      }
      if (stopped == std::string::npos) return ::testing::AssertionFailure() << "the read from the background went on";
      cursor = shell.WaitFor(ShellPrompt, stopped);
    }
    shell.Type("fg\n");
    const std::size_t again = shell.WaitFor(question, cursor);
    if (again == std::string::npos) {
      return ::testing::AssertionFailure() << "the question '" << question << "' was not asked again after fg";
    }
    cursor = again + question.size();
    // Give the program time to read nothing yet: the answer is typed after the question.
    shell.Type(std::string(question.rfind("Password", 0) == 0 ? Password : PassCode) + "\n");
  }
}

TEST(JobControl, StopsAndContinuesAtEveryQuestionAndNeverShowsTheCredentials) {
  if (access("/bin/bash", X_OK) != 0) GTEST_SKIP() << "no /bin/bash";
  test::TemporaryDirectory directory;
  directory.Write("text", "Meet at the north gate.\n");
  SessionOnTerminal shell;
  const std::string textPath = directory.Path("text");
  ASSERT_TRUE(shell.Start(textPath.substr(0, textPath.size() - 5)));
  ASSERT_NE(shell.WaitFor(ShellPrompt, 0), std::string::npos) << shell.Shown();

  const std::string program = std::string("'") + TESSARINE_CLI_PROGRAM + "'";
  int questions = 0;
  ASSERT_TRUE(AnswerEveryQuestionAfterAStop(shell, program + " encrypt < text > block", false, questions))
      << shell.Shown();
  EXPECT_GE(questions, 3) << "the Password twice and the PassCode";
  // The status of the job that fg brought back.
  shell.Type("echo \"encrypt=$?\"\n");
  const std::size_t encryptStatus = shell.WaitFor("encrypt=", shell.End());
  ASSERT_NE(encryptStatus, std::string::npos);
  ASSERT_NE(shell.WaitFor(ShellPrompt, encryptStatus), std::string::npos);
  ASSERT_TRUE(AnswerEveryQuestionAfterAStop(shell, program + " decrypt block", true, questions)) << shell.Shown();
  EXPECT_EQ(questions, 2);
  shell.Type("echo \"decrypt=$?\"\n");
  const std::size_t decryptStatus = shell.WaitFor("decrypt=", shell.End());
  ASSERT_NE(decryptStatus, std::string::npos);
  ASSERT_NE(shell.WaitFor(ShellPrompt, decryptStatus), std::string::npos);

  const std::string& shown = shell.Shown();
  EXPECT_NE(shown.find("encrypt=0"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Meet at the north gate."), std::string::npos) << "the block opens: " << shown;
  EXPECT_NE(shown.find("decrypt=0"), std::string::npos) << shown;
  EXPECT_EQ(shown.find(Password), std::string::npos) << "the Password was shown: " << shown;
  EXPECT_EQ(shown.find(PassCode), std::string::npos) << "the PassCode was shown: " << shown;
}

// The program as a session's own command (tmux new-session, ssh -t, script -c): its
// process group is orphaned, so the kernel discards the stop of Ctrl+Z and no
// continue ever comes. The question is asked again at once with the echo off, and
// what is typed next is never shown.
TEST(JobControl, AsTheSessionsOwnCommandCtrlZAsksAgainWithTheEchoOff) {
  test::TemporaryDirectory directory;
  directory.Write("text", "Meet at the south gate.\n");
  const std::string passCodeFile = directory.Write("pc", std::string(PassCode) + "\n");
  const std::string textPath = directory.Path("text");
  SessionOnTerminal session;
  ASSERT_TRUE(session.Start(textPath.substr(0, textPath.size() - 5),
                            {TESSARINE_CLI_PROGRAM, "encrypt", "--passcode-file", passCodeFile, "-o", "block"}, true));
  std::size_t cursor = 0;
  for (const char* question : {"Password: ", "Password again: "}) {
    SCOPED_TRACE(question);
    const std::size_t asked = session.WaitFor(question, cursor);
    ASSERT_NE(asked, std::string::npos) << session.Shown();
    session.Type("\x1a");
    const std::size_t again = session.WaitFor(question, asked + 1);
    ASSERT_NE(again, std::string::npos) << "not asked again after Ctrl+Z: " << session.Shown();
    EXPECT_FALSE(session.Echoes()) << "the echo came back on";
    cursor = again + std::strlen(question);
    session.Type(std::string(Password) + "\n");
  }
  EXPECT_EQ(session.WaitForExit(), 0) << session.Shown();
  EXPECT_EQ(session.Shown().find(Password), std::string::npos) << "the Password was shown: " << session.Shown();

  test::ProgramRun opening;
  opening.arguments = {"decrypt", "--password-fd", "3", "--passcode-fd", "3", directory.Path("block")};
  opening.descriptors = {{3, std::string(Password) + "\n" + PassCode + "\n"}};
  const test::ProgramResult opened = test::RunProgram(opening);
  EXPECT_EQ(opened.exitCode, 0) << opened.error;
  EXPECT_EQ(opened.output, "Meet at the south gate.\n");
}

}  // namespace
}  // namespace tessarine::cli
