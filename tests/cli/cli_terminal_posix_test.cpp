// Credentials from descriptors and from a terminal (a pseudo-terminal in the place
// of /dev/tty).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <initializer_list>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "cli/cli_platform.h"
#include "cli/credentials.h"

namespace tessarine::cli {
namespace {

// Checks how credentials are read, first from plain descriptors and then from a question on a
// terminal. Pipes stand in for credential files, and a pseudo-terminal lets the test play the
// user: it reads the display and types on the master side while the code under test holds the
// slave side. Ordinary questions run on a second thread, but those ended by a signal run in a
// forked child, since the signal has to kill a process. The tests compare terminal settings before
// and after, so each must restore what the next one reads.
std::string Str(const SecretText& text) { return std::string(text.Data(), text.Size()); }

// A pipe whose read end holds the bytes and then the end of the data.
int PipeHolding(const std::string& bytes) {
  int ends[2];
  EXPECT_EQ(pipe(ends), 0);
  // Nothing reads yet, so the bytes must fit in the pipe's own buffer or this write would block.
  EXPECT_EQ(write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  // With the last write end closed, a reader that has taken all the bytes gets the end of the data
  // instead of waiting.
  close(ends[1]);
  return ends[0];
}

// For a line that is too long the expected text is empty: no cut-off part of it may be handed
// back.
struct LineCase {
  const char* what;
  std::string bytes;
  LineRead result;
  std::string line;
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.what; }

class FirstLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(FirstLine, IsReadWithoutItsLineBreak) {
  const int descriptor = PipeHolding(GetParam().bytes);
  SecretText line;
  // The maximum of 8 counts the line without its break. "12345678\r\n" has 10 bytes and passes,
  // while the 9 characters of "123456789" do not.
  EXPECT_EQ(ReadFirstLine(descriptor, line, 8), GetParam().result);
  EXPECT_EQ(Str(line), GetParam().line);
  close(descriptor);
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstLine, ::testing::Values(
    LineCase{"LF", "password\n", LineRead::Read, "password"},
    LineCase{"CR LF", "password\r\n", LineRead::Read, "password"},
    LineCase{"no line break", "password", LineRead::Read, "password"},
    LineCase{"only the first line", "pass\nword\n", LineRead::Read, "pass"},
    LineCase{"a lone CR at the end stays", "pass\r", LineRead::Read, "pass\r"},
    LineCase{"one line break only is removed", "pass\r\r\n", LineRead::Read, "pass\r"},
    LineCase{"spaces are kept", " pass \n", LineRead::Read, " pass "},
    LineCase{"empty file", "", LineRead::Read, ""},
    LineCase{"empty first line", "\npassword\n", LineRead::Read, ""},
    LineCase{"the maximum with CR LF", "12345678\r\n", LineRead::Read, "12345678"},
    LineCase{"one byte over the maximum", "123456789\n", LineRead::TooLong, ""},
    LineCase{"far over the maximum", std::string(100, 'x'), LineRead::TooLong, ""}));

// A pipe cannot be wound back, so the first read must stop right after its line feed. Had it read
// ahead past the 11 bytes of "Password99\n", the second line would be lost to the next call.
TEST(FirstLine, LeavesWhatFollowsForTheNextReader) {
  const int descriptor = PipeHolding("Password99\n1234\n");
  SecretText first, second;
  EXPECT_EQ(ReadFirstLine(descriptor, first, CredentialLineMaximum), LineRead::Read);
  EXPECT_EQ(ReadFirstLine(descriptor, second, CredentialLineMaximum), LineRead::Read);
  EXPECT_EQ(Str(first), "Password99");
  EXPECT_EQ(Str(second), "1234");
  close(descriptor);
}

// The number is kept after the close, so reading it gives an error and not an empty line. An empty
// file, by contrast, counts as a line that was read.
TEST(FirstLine, AClosedDescriptorFails) {
  const int descriptor = PipeHolding("");
  close(descriptor);
  SecretText line;
  EXPECT_EQ(ReadFirstLine(descriptor, line, CredentialLineMaximum), LineRead::Failed);
}

class PseudoTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    // O_NOCTTY keeps this terminal from becoming the controlling terminal of the test process. The
    // slave can be opened only after grantpt and unlockpt.
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave_, 0);
  }
  void TearDown() override {
    close(slave_);
    close(master_);
  }

  // Every signal whose default ends the process, sent while the question waits with
  // part of a line typed: the terminal is as it was, echo on, the part typed is gone
  // from its input (no shell runs it afterwards), and the signal still ends the process.
  void EndsTheQuestionWithEachSignal(std::initializer_list<int> signalNumbers);

  // A child process that asks on the slave side and is to be ended by a signal (no
  // core file); its pid, or -1 when it could not be made.
  pid_t AskInChild() {
    const pid_t child = fork();
    if (child == 0) {
      const rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      SecretText answer;
      AskOnTerminalDescriptor(slave_, "Secret: ", answer, CredentialLineMaximum);
      _exit(0);
    }
    return child;
  }

  // Asks on the slave side while this side types the line once the prompt is shown;
  // returns everything the terminal displayed.
  std::string Ask(const std::string& typed, std::size_t maximum, TerminalAnswer& result, SecretText& answer) {
    // The question blocks until a line arrives, so it needs a thread of its own. That thread
    // writes result and answer, which may be read only after the join.
    std::thread asker([&] { result = AskOnTerminalDescriptor(slave_, "Secret: ", answer, maximum); });
    std::string shown;
    bool typedYet = false;
    // Idle counts polls of 50 ms that brought nothing, and starts again from 0 once the line is
    // typed. After that, five quiet polls, about 250 ms, end the loop.
    for (int idle = 0; idle < 100;) {
      pollfd ready{master_, POLLIN, 0};
      if (poll(&ready, 1, 50) <= 0) {
        ++idle;
        if (typedYet && idle > 4) break;  // the asker has finished writing
        continue;
      }
      char chunk[256];
      const ssize_t got = read(master_, chunk, sizeof chunk);
      if (got > 0) shown.append(chunk, static_cast<std::size_t>(got));
      // Typing waits for the whole prompt, which may arrive in several chunks, and happens once.
      if (!typedYet && shown.find("Secret: ") != std::string::npos) {
        EXPECT_EQ(write(master_, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
        typedYet = true;
        idle = 0;
      }
    }
    asker.join();
    return shown;
  }

  // The value -1 marks a side that was not opened. Closing it in TearDown after a failed SetUp
  // merely returns an error.
  int master_ = -1;
  int slave_ = -1;
};

TEST_F(PseudoTerminal, ReadsALineWithEchoOffAndRestoresTheTerminal) {
  termios before;
  ASSERT_EQ(tcgetattr(slave_, &before), 0);
  // Echo must be on at the start. Otherwise the hidden line and the restored flags below would
  // prove nothing.
  ASSERT_NE(before.c_lflag & ECHO, 0u);
  // The result starts as a value that the test does not expect, so a call that leaves it untouched
  // fails. The test of the maximum does the same with Answered.
  TerminalAnswer result = TerminalAnswer::Failed;
  SecretText answer;
  const std::string shown = Ask("hunter2 gold\n", CredentialLineMaximum, result, answer);
  EXPECT_EQ(result, TerminalAnswer::Answered);
  EXPECT_EQ(Str(answer), "hunter2 gold");
  EXPECT_NE(shown.find("Secret: "), std::string::npos) << shown;
  EXPECT_EQ(shown.find("hunter2"), std::string::npos) << "the typed line was echoed: " << shown;
  termios after;
  ASSERT_EQ(tcgetattr(slave_, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
}

struct EditingCase {
  const char* what;
  std::string typed;
  std::string answer;
};

// The line is edited by the question itself, with the keys that the terminal's own
// line editing has, and the terminal's erase key as it is set (here '#').
TEST_F(PseudoTerminal, EditsTheLineWithTheTerminalsKeys) {
  termios modes;
  ASSERT_EQ(tcgetattr(slave_, &modes), 0);
  modes.c_cc[VERASE] = '#';
  ASSERT_EQ(tcsetattr(slave_, TCSANOW, &modes), 0);
  const EditingCase cases[] = {
      {"Backspace as DEL", "abcd\x7f\n", "abc"},
      {"Backspace as BS", "abcd\x08x\n", "abcx"},
      {"the terminal's own erase key", "abc#d\n", "abd"},
      {"erase takes a whole UTF-8 character", "ab\xc3\xa9\x7f\xe2\x82\xac\x7f\x7f\n", "a"},
      {"erase on an empty line", "\x7f\x7fok\n", "ok"},
      {"Ctrl+U drops the line", "wrong one\x15right\n", "right"},
      {"Ctrl+W drops the last word and its spaces", "one two  \x17three\n", "one three"},
      {"Ctrl+W on one word", "word\x17\x17x\n", "x"},
      {"CR LF", "line\r\n", "line"},
      {"other controls are kept", "a\tb\x1b\n", "a\tb\x1b"},
  };
  for (const EditingCase& c : cases) {
    SCOPED_TRACE(c.what);
    TerminalAnswer result = TerminalAnswer::Failed;
    SecretText answer;
    Ask(c.typed, CredentialLineMaximum, result, answer);
    EXPECT_EQ(result, TerminalAnswer::Answered);
    EXPECT_EQ(Str(answer), c.answer);
  }
}

TEST_F(PseudoTerminal, CtrlDCancelsAndRestoresTheTerminal) {
  termios before;
  ASSERT_EQ(tcgetattr(slave_, &before), 0);
  for (const char* typed : {"\x04", "part\x04"}) {
    TerminalAnswer result = TerminalAnswer::Answered;
    SecretText answer;
    Ask(typed, CredentialLineMaximum, result, answer);
    EXPECT_EQ(result, TerminalAnswer::Cancelled) << typed;
    EXPECT_EQ(answer.Size(), 0u);
    termios after;
    ASSERT_EQ(tcgetattr(slave_, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
  }
}

TEST_F(PseudoTerminal, ALineOverTheMaximumIsRefusedAndNotKept) {
  TerminalAnswer result = TerminalAnswer::Answered;
  SecretText answer;
  Ask("12345\n", 4, result, answer);
  EXPECT_EQ(result, TerminalAnswer::TooLong);
  EXPECT_EQ(answer.Size(), 0u);
}

// Reads what the terminal shows until needle appears in it, for at most 10 s.
bool ShowsWithin(int master, const std::string& needle, std::string& shown) {
  // 200 waits of 50 ms make the 10 s. Text already in shown counts too, and the check after the
  // loop covers what the last turn read.
  for (int wait = 0; wait < 200; ++wait) {
    if (shown.find(needle) != std::string::npos) return true;
    pollfd ready{master, POLLIN, 0};
    char chunk[64];
    if (poll(&ready, 1, 50) > 0) {
      const ssize_t got = read(master, chunk, sizeof chunk);
      if (got > 0) shown.append(chunk, static_cast<std::size_t>(got));
    }
  }
  return shown.find(needle) != std::string::npos;
}

void PseudoTerminal::EndsTheQuestionWithEachSignal(std::initializer_list<int> signalNumbers) {
  termios before;
  ASSERT_EQ(tcgetattr(slave_, &before), 0);
  for (const int signalNumber : signalNumbers) {
    SCOPED_TRACE(strsignal(signalNumber));
    const pid_t child = AskInChild();
    ASSERT_GT(child, 0);
    std::string shown;
    ASSERT_TRUE(ShowsWithin(master_, "Secret: ", shown)) << shown;
    termios asking;
    ASSERT_EQ(tcgetattr(slave_, &asking), 0);
    EXPECT_EQ(asking.c_lflag & ECHO, 0u) << "the echo is off while the question waits";
    ASSERT_EQ(write(master_, "Zq7", 3), 3);
    kill(child, signalNumber);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << "status " << status;
    termios after;
    ASSERT_EQ(tcgetattr(slave_, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    // What the terminal holds for the next reader once a line is ended.
    ASSERT_EQ(write(master_, "\n", 1), 1);
    pollfd ready{slave_, POLLIN, 0};
    ASSERT_EQ(poll(&ready, 1, 10000), 1);
    char left[16] = {};
    EXPECT_EQ(read(slave_, left, sizeof left), 1);
    EXPECT_STREQ(left, "\n");
    ASSERT_TRUE(ShowsWithin(master_, "\n", shown));
  }
}

TEST_F(PseudoTerminal, ASignalThatEndsTheProcessRestoresTheTerminalAndDropsWhatWasTyped) {
  EndsTheQuestionWithEachSignal({SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGPROF, SIGPIPE, SIGABRT,
                                 SIGVTALRM, SIGXCPU, SIGXFSZ, SIGPOLL, SIGPWR});
}

TEST_F(PseudoTerminal, ARealTimeSignalRestoresTheTerminalAndDropsWhatWasTyped) {
#ifdef TESSARINE_TESTS_UNDER_EMULATOR
  // The skip leaves the test at once, so under the emulator no child is started.
  GTEST_SKIP() << "qemu-user keeps real-time signals for itself: a program under it is never sent them";
#endif
  // The lowest and the highest number stand for the whole range of real-time signals.
  EndsTheQuestionWithEachSignal({SIGRTMIN, SIGRTMAX});
}

// The bytes a process has read so far, from its I/O accounting.
long BytesRead(pid_t process) {
  const std::string io = [&] {
    std::string text;
    const int descriptor = open(("/proc/" + std::to_string(process) + "/io").c_str(), O_RDONLY);
    char chunk[512];
    ssize_t got = 0;
    while (descriptor >= 0 && (got = read(descriptor, chunk, sizeof chunk)) > 0) text.append(chunk, got);
    if (descriptor >= 0) close(descriptor);
    return text;
  }();
  const std::size_t at = io.find("rchar: ");
  return at == std::string::npos ? -1 : std::stol(io.substr(at + 7));
}

// A signal that no handler can see (SIGKILL, or a fault signal sent by kill) ends the
// question where it stands: what was typed has been read into the process, and the
// next reader of the terminal, a shell, finds none of it.
TEST_F(PseudoTerminal, AKilledQuestionLeavesNothingTypedInTheTerminal) {
  if (BytesRead(getpid()) < 0) GTEST_SKIP() << "no I/O accounting in /proc";
  termios before;
  ASSERT_EQ(tcgetattr(slave_, &before), 0);
  for (const int signalNumber : {SIGKILL, SIGSYS}) {
    SCOPED_TRACE(strsignal(signalNumber));
    const pid_t child = AskInChild();
    ASSERT_GT(child, 0);
    std::string shown;
    ASSERT_TRUE(ShowsWithin(master_, "Secret: ", shown)) << shown;
    const long readBefore = BytesRead(child);
    ASSERT_EQ(write(master_, "Zq7", 3), 3);
    // Until the question has taken the three bytes; a question that leaves them in
    // the terminal's line queue never does, and fails below.
    for (int wait = 0; wait < 200 && BytesRead(child) < readBefore + 3; ++wait) usleep(50000);
    kill(child, signalNumber);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << "status " << status;
    // Read as a shell's line editor reads: byte by byte, at once.
    termios shell = before;
    shell.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    shell.c_cc[VMIN] = 0;
    shell.c_cc[VTIME] = 0;
    ASSERT_EQ(tcsetattr(slave_, TCSANOW, &shell), 0);
    char left[16] = {};
    EXPECT_EQ(read(slave_, left, sizeof left), 0) << "left for the shell: " << left;
    ASSERT_EQ(tcsetattr(slave_, TCSANOW, &before), 0);
  }
}

TEST(Terminal, ADescriptorThatIsNoTerminalFails) {
  // A complete line is ready to be read, so the failure must come from the descriptor not being a
  // terminal and not from missing data.
  const int descriptor = PipeHolding("password\n");
  SecretText answer;
  EXPECT_EQ(AskOnTerminalDescriptor(descriptor, "Secret: ", answer, CredentialLineMaximum), TerminalAnswer::Failed);
  close(descriptor);
}

}  // namespace
}  // namespace tessarine::cli
