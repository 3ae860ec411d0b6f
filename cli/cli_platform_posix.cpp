#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <climits>
#include <cstring>
#include <string>

#include "cli/cli_platform.h"
#include "runtime/secure_fill.h"

namespace tessarine::cli {

namespace {

constexpr char TerminalPath[] = "/dev/tty";
constexpr mode_t OwnerOnly = S_IRUSR | S_IWUSR;

// The signals whose default action ends the process and that come from outside (a
// key, kill, a timer, a limit). The faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP,
// SIGSYS) are left alone: a handler that returns would only meet them again.
// The real-time signals, which end the process too, are added where they are used.
constexpr int EndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGABRT, SIGPIPE, SIGALRM, SIGTERM,
                                 SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPOLL,
                                 SIGPWR,  SIGSTKFLT};
// The signals that stop the process: Ctrl+Z, and a read or a mode change from the
// background.
constexpr int StoppingSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

sigset_t EndingSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signalNumber : EndingSignals) {
    sigaddset(&set, signalNumber);
  }
  for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) {
    sigaddset(&set, signalNumber);
  }
  return set;
}

// Puts handler on every signal of the set for the object's lifetime, and the earlier
// actions back at its end. A signal that was ignored stays ignored (nohup, a shell
// without job control). No call restarts after one of the handlers has run.
class SignalHandlers {
 public:
  SignalHandlers(const sigset_t& signals, void (*handler)(int)) : signals_(signals) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    action.sa_mask = signals;
    for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) {
      if (sigismember(&signals_, signalNumber) != 1) {
        continue;
      }
      sigaction(signalNumber, &action, &previous_[signalNumber]);
      if (previous_[signalNumber].sa_handler == SIG_IGN) {
        sigaction(signalNumber, &previous_[signalNumber], nullptr);
      }
    }
  }
  ~SignalHandlers() {
    for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) {
      if (sigismember(&signals_, signalNumber) == 1) {
        sigaction(signalNumber, &previous_[signalNumber], nullptr);
      }
    }
  }
  SignalHandlers(const SignalHandlers&) = delete;
  SignalHandlers& operator=(const SignalHandlers&) = delete;

 private:
  sigset_t signals_;
  struct sigaction previous_[NSIG];
};

// Holds the signals of the set back for the object's lifetime; what came meanwhile
// is delivered at its end.
class BlockedSignals {
 public:
  explicit BlockedSignals(const sigset_t& signals) { pthread_sigmask(SIG_BLOCK, &signals, &previous_); }
  ~BlockedSignals() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  BlockedSignals(const BlockedSignals&) = delete;
  BlockedSignals& operator=(const BlockedSignals&) = delete;
  const sigset_t& Previous() const { return previous_; }

 private:
  sigset_t previous_;
};

// The terminal question.

// The signals that came while a question waited: only recorded in the handler; they
// are sent again once the terminal and the earlier handlers are back.
volatile std::sig_atomic_t recordedSignals[NSIG];
volatile std::sig_atomic_t anySignalRecorded = 0;

void RecordSignal(int signalNumber) {
  recordedSignals[signalNumber] = 1;
  anySignalRecorded = 1;
}

sigset_t QuestionSignalSet() {
  sigset_t set = EndingSignalSet();
  for (const int signalNumber : StoppingSignals) {
    sigaddset(&set, signalNumber);
  }
  return set;
}

enum class LineResult { Read, Interrupted, Cancelled, Failed, TooLong, OutOfMemory };

// The editing keys of the question, which reads with the terminal's own line editing
// off: its own keys and the terminal's, 0 where the terminal has none.
struct EditingKeys {
  unsigned char erase;
  unsigned char kill;
  unsigned char wordErase;
  unsigned char end;  // end of file: Ctrl+D
  unsigned char lineEnd;
  unsigned char lineEnd2;
};

EditingKeys KeysOf(const termios& modes) {
  return {modes.c_cc[VERASE], modes.c_cc[VKILL], modes.c_cc[VWERASE],
          modes.c_cc[VEOF],   modes.c_cc[VEOL],  modes.c_cc[VEOL2]};
}

bool IsKey(unsigned char byte, unsigned char terminalKey, unsigned char ownKey) {
  return byte == ownKey || (terminalKey != _POSIX_VDISABLE && byte == terminalKey);
}

bool IsUtf8Continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The last character typed, all the bytes of its UTF-8.
void EraseCharacter(SecretText& answer) {
  std::size_t size = answer.Size();
  while (size != 0) {
    --size;
    if (!IsUtf8Continuation(answer.Data()[size])) {
      break;
    }
  }
  answer.Truncate(size);
}

// The spaces before the last word typed, and the word.
void EraseWord(SecretText& answer) {
  std::size_t size = answer.Size();
  while (size != 0 && (answer.Data()[size - 1] == ' ' || answer.Data()[size - 1] == '\t')) {
    --size;
  }
  while (size != 0 && answer.Data()[size - 1] != ' ' && answer.Data()[size - 1] != '\t') {
    --size;
  }
  answer.Truncate(size);
}

// Reads the line a byte at a time as it is typed, so that nothing typed waits in the
// terminal's line queue, where a shell would find it if the process were killed.
// The question's signals are held back except while it waits, so that a signal can
// never slip in between a look at the record and the wait.
LineResult ReadQuietLine(int terminal, const sigset_t& waitingMask, const EditingKeys& keys, SecretText& answer,
                         std::size_t maximum) {
  LineResult result = LineResult::Read;
  char byte = 0;
  for (;;) {
    if (anySignalRecorded != 0) {
      result = LineResult::Interrupted;
      break;
    }
    pollfd ready{terminal, POLLIN, 0};
    if (ppoll(&ready, 1, nullptr, &waitingMask) < 0) {
      if (errno == EINTR) {
        continue;
      }
      result = LineResult::Failed;
      break;
    }
    const ssize_t got = read(terminal, &byte, 1);
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) {
        continue;
      }
      result = LineResult::Failed;
      break;
    }
    const auto key = static_cast<unsigned char>(byte);
    if (got == 0 || IsKey(key, keys.end, 0x04)) {
      // Ctrl+D, or a terminal that has gone (hung up): the question is given up.
      result = LineResult::Cancelled;
      break;
    }
    if (byte == '\n' || IsKey(key, keys.lineEnd, '\n') || IsKey(key, keys.lineEnd2, '\n')) {
      break;
    }
    if (result != LineResult::Read) {
      continue;  // the rest of a refused line is read and dropped
    }
    if (IsKey(key, keys.erase, 0x7F) || key == 0x08) {
      EraseCharacter(answer);
    } else if (IsKey(key, keys.kill, 0x15)) {
      answer.Clear();
    } else if (IsKey(key, keys.wordErase, 0x17)) {
      EraseWord(answer);
    } else if (answer.Size() == maximum) {
      result = LineResult::TooLong;
    } else if (!answer.Append(byte)) {
      result = LineResult::OutOfMemory;
    }
  }
  SecureZero(&byte, sizeof byte);
  return result;
}

// Sends every recorded signal again, now to the earlier handlers: a signal that ends
// the process ends it here; a stop stops it, or does nothing in an orphaned process
// group, where no continue would follow.
void SendRecordedSignals() {
  for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) {
    if (recordedSignals[signalNumber] != 0) {
      recordedSignals[signalNumber] = 0;
      kill(getpid(), signalNumber);
    }
  }
  anySignalRecorded = 0;
}

// The file that -o names.

bool namedOutputFilesOnly = false;

// The temporary name that the handlers remove while it exists. It is set and cleared
// with the ending signals held back, in the same step as the file is created, linked,
// renamed or removed.
const char* volatile temporaryPath = nullptr;

void RemoveTemporaryAndEnd(int signalNumber) {
  const char* const path = temporaryPath;
  if (path != nullptr) {
    unlink(path);
  }
  // Held back until the handler returns, then the default action ends the process.
  signal(signalNumber, SIG_DFL);
  kill(getpid(), signalNumber);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Keeps errno across the clean-up of a failed write.
bool Abandon(int descriptor) {
  const int reason = errno;
  if (descriptor >= 0) {
    close(descriptor);
  }
  errno = reason;
  return false;
}

bool FillFile(int descriptor, const char* bytes, std::size_t count) {
  // The file is made for the owner alone; the mode is set all the same, whatever the
  // umask, as the promise of the option.
  return fchmod(descriptor, OwnerOnly) == 0 && WriteDescriptor(descriptor, bytes, count) && fsync(descriptor) == 0;
}

// The new name, and the folder's entry for it, on disk. Best effort: the file is in
// place whole by now, and a folder that cannot be synced (some filesystems refuse)
// changes nothing about it.
void SyncFolder(const std::string& folder) {
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor >= 0) {
    fsync(descriptor);
    close(descriptor);
  }
}

// Gives the temporary file the name path, replacing or not; the temporary name is
// gone either way, also after a failure.
bool PlaceTemporary(const std::string& temporary, const char* path, bool replace, const sigset_t& ending) {
  const BlockedSignals blocked(ending);
  // What was looked at as a file at the start may have been swapped for something
  // else meanwhile: only a file, or nothing, is ever replaced.
  struct stat status;
  const bool stillFile = lstat(path, &status) != 0 || S_ISREG(status.st_mode);
  if (!stillFile) {
    errno = EEXIST;
  }
  const bool moved = !stillFile ? false
                     : replace  ? rename(temporary.c_str(), path) == 0
                             : renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path, RENAME_NOREPLACE) == 0;
  // A filesystem without the flag: a link never replaces either.
  const bool linked = stillFile && !moved && !replace && errno == EINVAL && link(temporary.c_str(), path) == 0;
  const int reason = errno;
  if (!moved) {
    unlink(temporary.c_str());
  }
  temporaryPath = nullptr;
  errno = reason;
  return moved || linked;
}

constexpr char TemporaryPrefix[] = ".tessarine-";

// A short name of its own, so that any name that fits the folder works for path, and
// one that says which process made it: a later run removes it once that process is
// gone (RemoveOrphanedTemporaries).
std::string TemporaryName(const std::string& folder, unsigned attempt) {
  return folder + "/" + TemporaryPrefix + std::to_string(getpid()) + "-" + std::to_string(attempt);
}

// The process number of a temporary name of ours, or 0 for any other name.
pid_t MakerOf(const char* name) {
  const std::size_t prefix = sizeof TemporaryPrefix - 1;
  if (std::strncmp(name, TemporaryPrefix, prefix) != 0) {
    return 0;
  }
  long maker = 0;
  std::size_t index = prefix;
  for (; name[index] >= '0' && name[index] <= '9' && index < prefix + 9; ++index) {
    maker = maker * 10 + (name[index] - '0');
  }
  if (index == prefix || name[index] != '-' || name[index + 1] == '\0') {
    return 0;
  }
  for (++index; name[index] != '\0'; ++index) {
    if (name[index] < '0' || name[index] > '9') {
      return 0;
    }
  }
  return static_cast<pid_t>(maker);
}

// Removes the temporary names that a run killed without a chance to clean up (by
// SIGKILL, or a power cut) left in the folder: its own regular files, named by a
// process that no longer runs. A process of another user, or one that took the
// number since, keeps them until it has ended too.
void RemoveOrphanedTemporaries(const std::string& folder) {
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) {
    return;
  }
  DIR* const entries = fdopendir(descriptor);
  if (entries == nullptr) {
    close(descriptor);
    return;
  }
  while (const dirent* entry = readdir(entries)) {
    const pid_t maker = MakerOf(entry->d_name);
    if (maker <= 0 || maker == getpid() || kill(maker, 0) == 0 || errno != ESRCH) {
      continue;
    }
    struct stat status;
    if (fstatat(descriptor, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode) &&
        status.st_uid == geteuid()) {
      unlinkat(descriptor, entry->d_name, 0);
    }
  }
  closedir(entries);
}

bool WriteNamed(const std::string& folder, const char* path, const char* bytes, std::size_t count, bool replace,
                const sigset_t& ending) {
  std::string temporary;
  int descriptor = -1;
  for (unsigned attempt = 0; descriptor < 0; ++attempt) {
    temporary = TemporaryName(folder, attempt);
    const BlockedSignals blocked(ending);
    descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, OwnerOnly);
    if (descriptor >= 0) {
      temporaryPath = temporary.c_str();
    } else if (errno != EEXIST) {
      return false;
    }
  }
  if (!FillFile(descriptor, bytes, count) || close(descriptor) != 0) {
    const int reason = errno;
    const BlockedSignals blocked(ending);
    unlink(temporary.c_str());
    temporaryPath = nullptr;
    errno = reason;
    return false;
  }
  return PlaceTemporary(temporary, path, replace, ending);
}

// The anonymous file gets a name only at the end: linked under path at once, or,
// to replace, under a temporary name that then takes path's place in one step.
bool LinkAnonymous(const std::string& self, const std::string& folder, const char* path, bool replace,
                   const sigset_t& ending) {
  if (!replace) {
    return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path, AT_SYMLINK_FOLLOW) == 0;
  }
  std::string temporary;
  for (unsigned attempt = 0;; ++attempt) {
    temporary = TemporaryName(folder, attempt);
    const BlockedSignals blocked(ending);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temporaryPath = temporary.c_str();
      break;
    }
    if (errno != EEXIST) {
      return false;
    }
  }
  return PlaceTemporary(temporary, path, replace, ending);
}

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

bool IsTerminal(int descriptor) { return isatty(descriptor) == 1; }

const char* EndOfTextKeys() { return "Ctrl+D"; }

TerminalAnswer AskOnTerminalDescriptor(int terminal, const char* prompt, SecretText& answer, std::size_t maximum) {
  const sigset_t questionSignals = QuestionSignalSet();
  for (;;) {
    answer.Clear();
    termios modes;
    if (tcgetattr(terminal, &modes) != 0) {
      return TerminalAnswer::Failed;
    }
    termios quietModes = modes;
    // No echo, and no line editing by the terminal: the question reads each byte as
    // it comes and edits the line itself. The keys that send signals stay.
    quietModes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL | ICANON | IEXTEN);
    quietModes.c_cc[VMIN] = 1;
    quietModes.c_cc[VTIME] = 0;
    // Before the handlers: asked from the background, the change stops the process
    // (SIGTTOU) until it is in the foreground, and is then made.
    while (tcsetattr(terminal, TCSAFLUSH, &quietModes) != 0) {
      if (errno != EINTR) {
        return TerminalAnswer::Failed;
      }
    }

    LineResult line = LineResult::Read;
    {
      const BlockedSignals blocked(questionSignals);
      {
        const SignalHandlers handlers(questionSignals, RecordSignal);
        WriteDescriptor(terminal, prompt, std::strlen(prompt));
        line = ReadQuietLine(terminal, blocked.Previous(), KeysOf(modes), answer, maximum);
        // The Enter key was not echoed either.
        WriteDescriptor(terminal, "\n", 1);
        // First the terminal, with every signal held back, so that nothing can cut
        // the restore short or stop it from the background; the flush drops what was
        // typed of a line that a signal cut off.
        tcsetattr(terminal, TCSAFLUSH, &modes);
      }
      // The earlier handlers are back: what comes when the signals are let through
      // takes its own course.
    }
    if (line == LineResult::Interrupted) {
      SendRecordedSignals();
      continue;  // still here (continued, or the stop was discarded): ask again
    }
    switch (line) {
      case LineResult::Read:
        if (answer.Size() != 0 && answer.Data()[answer.Size() - 1] == '\r') {
          answer.Truncate(answer.Size() - 1);
        }
        return TerminalAnswer::Answered;
      case LineResult::TooLong:
        answer.Clear();
        return TerminalAnswer::TooLong;
      case LineResult::OutOfMemory:
        answer.Clear();
        return TerminalAnswer::OutOfMemory;
      case LineResult::Cancelled:
        answer.Clear();
        return TerminalAnswer::Cancelled;
      case LineResult::Interrupted:
      case LineResult::Failed:
        break;
    }
    answer.Clear();
    return TerminalAnswer::Failed;
  }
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

Confirmation ConfirmOnTerminal(const char* question) {
  const int terminal = open(TerminalPath, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0) {
    return Confirmation::NoTerminal;
  }
  WriteDescriptor(terminal, question, std::strlen(question));
  char first = 0;
  char byte = 0;
  bool any = false;
  while (ReadDescriptor(terminal, &byte, 1) == 1 && byte != '\n') {
    if (!any) {
      first = byte;
      any = true;
    }
  }
  close(terminal);
  return first == 'y' || first == 'Y' ? Confirmation::Yes : Confirmation::No;
}

namespace {

constexpr int LinkHopsMaximum = 40;  // as the kernel's own limit

// /dev/fd/N, /proc/self/fd/N and the like name a descriptor of the process itself;
// /dev/stdout and /dev/stderr lead there. What they name is written through the
// descriptor, as a shell does: a pipe's or a socket's name cannot be opened again.
bool NamesOwnDescriptor(const std::string& path, int& descriptor) {
  const std::string prefixes[] = {"/dev/fd/", "/proc/self/fd/", "/proc/thread-self/fd/",
                                  "/proc/" + std::to_string(getpid()) + "/fd/"};
  for (const std::string& prefix : prefixes) {
    if (path.compare(0, prefix.size(), prefix) != 0 || path.size() == prefix.size() ||
        path.size() - prefix.size() > 9) {
      continue;
    }
    int value = 0;
    for (std::size_t index = prefix.size(); index < path.size(); ++index) {
      if (path[index] < '0' || path[index] > '9') {
        return false;
      }
      value = value * 10 + (path[index] - '0');
    }
    descriptor = value;
    return true;
  }
  return false;
}

// A local socket is connected to, not opened.
int ConnectLocalSocket(const char* path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (std::strlen(path) >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  std::strcpy(address.sun_path, path);
  for (const int type : {SOCK_STREAM, SOCK_SEQPACKET, SOCK_DGRAM}) {
    const int descriptor = socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
    if (descriptor < 0) {
      return -1;
    }
    if (connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
      return descriptor;
    }
    const int reason = errno;
    close(descriptor);
    if (reason != EPROTOTYPE) {
      errno = reason;
      return -1;
    }
  }
  return -1;
}

// A reader that has gone is a failed write (EPIPE), not the end of the process.
bool WriteIgnoringBrokenPipe(int descriptor, const char* bytes, std::size_t count) {
  struct sigaction ignore;
  struct sigaction previous;
  std::memset(&ignore, 0, sizeof ignore);
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  const bool written = WriteDescriptor(descriptor, bytes, count);
  const int reason = errno;
  sigaction(SIGPIPE, &previous, nullptr);
  errno = reason;
  return written;
}


}  // namespace

bool ExamineOutput(const char* path, OutputTarget& target) {
  std::string current = path;
  for (int hops = 0;; ++hops) {
    int descriptor = -1;
    if (NamesOwnDescriptor(current, descriptor)) {
      target = {OutputKind::Descriptor, current, descriptor};
      return true;
    }
    struct stat status;
    if (lstat(current.c_str(), &status) != 0) {
      if (errno != ENOENT) {
        return false;
      }
      target = {OutputKind::Absent, current, -1};
      return true;
    }
    if (!S_ISLNK(status.st_mode)) {
      const OutputKind kind = S_ISREG(status.st_mode)   ? OutputKind::Regular
                              : S_ISDIR(status.st_mode) ? OutputKind::Directory
                                                        : OutputKind::Direct;
      target = {kind, current, -1};
      return true;
    }
    if (hops == LinkHopsMaximum) {
      errno = ELOOP;
      return false;
    }
    std::string link(PATH_MAX, '\0');
    const ssize_t length = readlink(current.c_str(), link.data(), link.size());
    if (length < 0) {
      return false;
    }
    link.resize(static_cast<std::size_t>(length));
    current = link[0] == '/' ? link : FolderOf(current) + "/" + link;
  }
}

int OpenOutputDirectly(const OutputTarget& target) {
  if (target.kind == OutputKind::Descriptor) {
    // A descriptor of its own, so that closing it leaves the process's one open.
    return fcntl(target.descriptor, F_DUPFD_CLOEXEC, 0);
  }
  struct stat status;
  if (stat(target.path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode)) {
    return ConnectLocalSocket(target.path.c_str());
  }
  // No O_CREAT, no O_TRUNC: only what is there is written, and never made anew.
  return open(target.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
}

bool WriteAndCloseOutput(int descriptor, const char* bytes, std::size_t count) {
  const bool written = WriteIgnoringBrokenPipe(descriptor, bytes, count);
  const int reason = errno;
  const bool closed = close(descriptor) == 0;
  errno = reason;
  return written && closed;
}

bool WriteWholeFile(const char* path, const char* bytes, std::size_t count, bool replace) {
  const std::string folder = FolderOf(path);
  RemoveOrphanedTemporaries(folder);
  const sigset_t ending = EndingSignalSet();
  const SignalHandlers handlers(ending, RemoveTemporaryAndEnd);
  if (!namedOutputFilesOnly) {
    const int descriptor = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, OwnerOnly);
    // The file is linked by its name under /proc, which a bare chroot may lack.
    const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
    if (descriptor >= 0 && access(self.c_str(), F_OK) == 0) {
      if (!FillFile(descriptor, bytes, count) || !LinkAnonymous(self, folder, path, replace, ending)) {
        return Abandon(descriptor);
      }
      close(descriptor);
      SyncFolder(folder);
      return true;
    }
    if (descriptor >= 0) {
      close(descriptor);
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      // Anything but a filesystem (or a kernel) without anonymous files is an answer.
      return false;
    }
  }
  if (!WriteNamed(folder, path, bytes, count, replace, ending)) {
    return false;
  }
  SyncFolder(folder);
  return true;
}

ScopedNamedOutputFiles::ScopedNamedOutputFiles() : previous_(namedOutputFilesOnly) { namedOutputFilesOnly = true; }

ScopedNamedOutputFiles::~ScopedNamedOutputFiles() { namedOutputFilesOnly = previous_; }

}  // namespace tessarine::cli
