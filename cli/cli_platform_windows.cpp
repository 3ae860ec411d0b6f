#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "cli/cli_platform.h"
#include "cli/console_windows.h"
#include "runtime/secure_fill.h"

namespace tessarine::cli {

namespace {

// The largest count handed to one _read or _write.
constexpr std::size_t TransferMaximum = INT_MAX;
// The attempts are numbered 0 to 99; when all those names are taken, the write fails with errno
// still EEXIST.
constexpr int TemporaryTries = 100;

void WriteConsoleText(HANDLE console, const char* text) { WriteUtf8ToConsole(console, text, std::strlen(text)); }

// The handle still belongs to the descriptor, so it must not be closed on its own.
HANDLE HandleOf(int descriptor) { return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)); }

// Fails with INVALID_HANDLE_VALUE, not null. The caller closes the handle.
HANDLE OpenConsole(const char* name) {
  return CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                     nullptr);
}

// Keeps the separator, so that a file name can be appended directly: "C:\out\a.txt" gives
// "C:\out\", "C:a.txt" gives "C:", and "a.txt" gives an empty string, the current directory.
std::string DirectoryOf(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/:");
  return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}


}  // namespace

int OpenFileForReading(const char* path) { return _open(path, _O_RDONLY | _O_BINARY); }

void CloseDescriptor(int descriptor) { _close(descriptor); }

// A console gives UTF-16, which becomes the UTF-8 that every text is; a file or a
// pipe gives its bytes as they are.
long ReadDescriptor(int descriptor, char* buffer, std::size_t count) {
  const HANDLE handle = HandleOf(descriptor);
  if (IsConsoleHandle(handle)) {
    return ReadConsoleAsUtf8(handle, buffer, count);
  }
  // _read takes an unsigned int count and refuses more than INT_MAX, so a larger request is cut;
  // the caller sees a short read.
  const unsigned int chunk = static_cast<unsigned int>(count < TransferMaximum ? count : TransferMaximum);
  return _read(descriptor, buffer, chunk);
}

bool WriteDescriptor(int descriptor, const char* bytes, std::size_t count) {
  const HANDLE handle = HandleOf(descriptor);
  if (IsConsoleHandle(handle)) {
    return WriteUtf8ToConsole(handle, bytes, count);
  }
  // _write may take less than it was given, so the rest is offered again. A count of 0 succeeds
  // without a call.
  while (count != 0) {
    const unsigned int chunk = static_cast<unsigned int>(count < TransferMaximum ? count : TransferMaximum);
    const int written = _write(descriptor, bytes, chunk);
    if (written < 0) {
      return false;
    }
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

void PrepareStandardStreams() {
  // In text mode the runtime would write "\r\n" as "\r\r\n", drop the CR on reading and take a
  // Ctrl+Z byte for the end of the input.
  _setmode(StandardInputDescriptor, _O_BINARY);
  _setmode(StandardOutputDescriptor, _O_BINARY);
  _setmode(StandardErrorDescriptor, _O_BINARY);
}

const char* PlatformLineBreak() { return "\r\n"; }

// _isatty holds the NUL device for a terminal too; only a console has a mode.
bool IsTerminal(int descriptor) { return IsConsoleHandle(HandleOf(descriptor)); }

// The console ends a typed text at a line that holds Ctrl+Z alone.
const char* EndOfTextKeys() { return "Ctrl+Z, then Enter"; }

TerminalAnswer AskOnTerminal(const char* prompt, SecretText& answer, std::size_t maximum) {
  answer.Clear();
  HANDLE input = OpenConsole("CONIN$");
  if (input == INVALID_HANDLE_VALUE) {
    return TerminalAnswer::NoTerminal;
  }
  HANDLE output = OpenConsole("CONOUT$");
  DWORD modes = 0;
  if (output == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &modes) ||
      !SetConsoleMode(input, (modes & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) | ENABLE_LINE_INPUT |
                                 ENABLE_PROCESSED_INPUT)) {
    if (output != INVALID_HANDLE_VALUE) {
      CloseHandle(output);
    }
    CloseHandle(input);
    return TerminalAnswer::Failed;
  }
  WriteConsoleText(output, prompt);

  // One unit at a time, so that nothing typed behind the line is taken from the console.
  TerminalAnswer result = TerminalAnswer::Answered;
  Utf16Decoding decoding;
  char bytes[Utf16UnitUtf8Maximum] = {};
  bool lineEnded = false;
  while (!lineEnded) {
    std::size_t count = 0;
    const ConsoleUnit unit = ReadConsoleUnit(input, decoding, bytes, &count);
    if (unit == ConsoleUnit::Failed) {
      result = TerminalAnswer::Failed;
      break;
    }
    if (unit == ConsoleUnit::Ended) {
      count = FinishUtf16(decoding, bytes);
      lineEnded = true;
    }
    for (std::size_t index = 0; index < count; ++index) {
      const char byte = bytes[index];
      if (byte == '\n') {
        lineEnded = true;
        break;
      }
      if (result != TerminalAnswer::Answered || byte == '\r') {
        continue;
      }
      // Ctrl+D, or the console's own end key Ctrl+Z, on the line: the question is
      // given up.
      if (byte == 0x04 || byte == 0x1A) {
        result = TerminalAnswer::Cancelled;
        continue;
      }
      if (answer.Size() == maximum) {
        result = TerminalAnswer::TooLong;
      } else if (!answer.Append(byte)) {
        result = TerminalAnswer::OutOfMemory;
      }
    }
  }
  SecureZero(bytes, sizeof bytes);
  SecureZero(&decoding, sizeof decoding);

  SetConsoleMode(input, modes);
  WriteConsoleText(output, "\r\n");
  CloseHandle(output);
  CloseHandle(input);
  if (result != TerminalAnswer::Answered) {
    answer.Clear();
  }
  return result;
}

Confirmation ConfirmOnTerminal(const char* question) {
  HANDLE input = OpenConsole("CONIN$");
  if (input == INVALID_HANDLE_VALUE) {
    return Confirmation::NoTerminal;
  }
  HANDLE output = OpenConsole("CONOUT$");
  if (output != INVALID_HANDLE_VALUE) {
    WriteConsoleText(output, question);
    CloseHandle(output);
  }
  char first = 0;
  bool any = false;
  Utf16Decoding decoding;
  char bytes[Utf16UnitUtf8Maximum] = {};
  bool lineEnded = false;
  while (!lineEnded) {
    std::size_t count = 0;
    const ConsoleUnit unit = ReadConsoleUnit(input, decoding, bytes, &count);
    lineEnded = unit != ConsoleUnit::Read;
    // The whole line is consumed, but only its first byte counts: "yes" confirms, while " y" and
    // an empty line do not.
    for (std::size_t index = 0; index < count && !lineEnded; ++index) {
      lineEnded = bytes[index] == '\n';
      if (!any) {
        first = bytes[index];
        any = true;
      }
    }
  }
  CloseHandle(input);
  return first == 'y' || first == 'Y' ? Confirmation::Yes : Confirmation::No;
}

namespace {

HANDLE OpenExisting(const char* path, DWORD access) {
  return CreateFileA(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The name of the file that an open handle is, links followed.
std::string FinalNameOf(HANDLE handle, const char* fallback) {
  char name[MAX_PATH * 4];
  const DWORD length = GetFinalPathNameByHandleA(handle, name, sizeof name, FILE_NAME_NORMALIZED);
  return length != 0 && length < sizeof name ? std::string(name, length) : std::string(fallback);
}

}  // namespace

bool ExamineOutput(const char* path, OutputTarget& target) {
  const DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD reason = GetLastError();
    if (reason == ERROR_FILE_NOT_FOUND || reason == ERROR_PATH_NOT_FOUND) {
      target = {OutputKind::Absent, path, -1};
      return true;
    }
    // A device name (NUL, CON) has no attributes on some systems: it is opened below.
  } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    target = {OutputKind::Directory, path, -1};
    return true;
  }
  // Opened to be looked at only: a device is opened to be written once, later.
  const HANDLE handle = OpenExisting(path, FILE_READ_ATTRIBUTES);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD reason = GetLastError();
    if (reason == ERROR_FILE_NOT_FOUND || reason == ERROR_PATH_NOT_FOUND) {
      target = {OutputKind::Absent, path, -1};
      return true;
    }
    errno = reason == ERROR_ACCESS_DENIED || reason == ERROR_SHARING_VIOLATION ? EACCES : EINVAL;
    return false;
  }
  const DWORD type = GetFileType(handle);
  if (type == FILE_TYPE_DISK) {
    target = {OutputKind::Regular, (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? FinalNameOf(handle, path) : path,
              -1};
  } else {
    target = {OutputKind::Direct, path, -1};
  }
  CloseHandle(handle);
  return true;
}

int OpenOutputDirectly(const OutputTarget& target) {
  const HANDLE handle = OpenExisting(target.path.c_str(), GENERIC_WRITE);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = EACCES;
    return -1;
  }
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
  if (descriptor < 0) {
    CloseHandle(handle);
    errno = EACCES;
  }
  return descriptor;
}

bool WriteAndCloseOutput(int descriptor, const char* bytes, std::size_t count) {
  const bool written = WriteDescriptor(descriptor, bytes, count);
  const int reason = errno;
  const bool closed = _close(descriptor) == 0;
  errno = reason;
  return written && closed;
}

namespace {

// The temporary name of -o while it exists: the console handler removes it when
// Ctrl+C, Ctrl+Break or closing the console ends the process. The guard makes its
// creation, its rename and the handler's removal one step each.
CRITICAL_SECTION temporaryGuard;
INIT_ONCE temporaryGuardReady = INIT_ONCE_STATIC_INIT;
std::string* temporaryName = nullptr;  // under the guard; nullptr: none
void (*pauseBeforeRename)() = nullptr;

BOOL CALLBACK InitialiseGuard(PINIT_ONCE, PVOID, PVOID*) {
  InitializeCriticalSection(&temporaryGuard);
  return TRUE;
}

class GuardHeld {
 public:
  GuardHeld() {
    InitOnceExecuteOnce(&temporaryGuardReady, InitialiseGuard, nullptr, nullptr);
    EnterCriticalSection(&temporaryGuard);
  }
  ~GuardHeld() { LeaveCriticalSection(&temporaryGuard); }
  GuardHeld(const GuardHeld&) = delete;
  GuardHeld& operator=(const GuardHeld&) = delete;
};

// Runs on a thread of its own; the next handler, in the end the system's, then ends
// the process.
BOOL WINAPI RemoveTemporaryOnConsoleEvent(DWORD) {
  const GuardHeld held;
  if (temporaryName != nullptr) {
    DeleteFileA(temporaryName->c_str());
    temporaryName = nullptr;
  }
  return FALSE;
}

// The handler for the length of one WriteWholeFile.
class ConsoleEventHandler {
 public:
  ConsoleEventHandler() { SetConsoleCtrlHandler(RemoveTemporaryOnConsoleEvent, TRUE); }
  ~ConsoleEventHandler() { SetConsoleCtrlHandler(RemoveTemporaryOnConsoleEvent, FALSE); }
  ConsoleEventHandler(const ConsoleEventHandler&) = delete;
  ConsoleEventHandler& operator=(const ConsoleEventHandler&) = delete;
};

constexpr char TemporaryPrefix[] = ".tessarine-";
constexpr char TemporarySuffix[] = ".tmp";

// The process number in a temporary name of ours (".tessarine-PID-N.tmp"), or 0.
DWORD MakerOf(const char* name) {
  const std::size_t prefix = sizeof TemporaryPrefix - 1;
  if (std::strncmp(name, TemporaryPrefix, prefix) != 0) {
    return 0;
  }
  unsigned long maker = 0;
  std::size_t index = prefix;
  for (; name[index] >= '0' && name[index] <= '9' && index < prefix + 10; ++index) {
    maker = maker * 10 + static_cast<unsigned long>(name[index] - '0');
  }
  if (index == prefix || name[index] != '-') {
    return 0;
  }
  const std::size_t numberStart = ++index;
  while (name[index] >= '0' && name[index] <= '9') {
    ++index;
  }
  return index != numberStart && std::strcmp(name + index, TemporarySuffix) == 0 ? static_cast<DWORD>(maker) : 0;
}

// Removes the temporary names that a run ended without its handler (killed from the
// task manager, a power cut) left in the directory, once their process has gone.
void RemoveOrphanedTemporaries(const std::string& directory) {
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA((directory + TemporaryPrefix + "*" + TemporarySuffix).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    return;
  }
  do {
    const DWORD maker = MakerOf(found.cFileName);
    if (maker == 0 || maker == GetCurrentProcessId() || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      continue;
    }
    // Gone: no such process, or one that has ended and lives on only in a handle.
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, maker);
    const bool gone = process != nullptr ? WaitForSingleObject(process, 0) == WAIT_OBJECT_0
                                         : GetLastError() == ERROR_INVALID_PARAMETER;
    if (process != nullptr) {
      CloseHandle(process);
    }
    if (gone) {
      DeleteFileA((directory + found.cFileName).c_str());
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

// Removes the temporary name, unless the handler already did; keeps errno.
bool AbandonTemporary(int descriptor) {
  const int reason = errno;
  if (descriptor >= 0) {
    _close(descriptor);
  }
  const GuardHeld held;
  if (temporaryName != nullptr) {
    DeleteFileA(temporaryName->c_str());
    temporaryName = nullptr;
  }
  errno = reason;
  return false;
}

}  // namespace

void SetOutputPauseForTests(void (*pause)()) { pauseBeforeRename = pause; }

// The result is written under a temporary name beside path, which then takes path's
// place in one step. The name is removed on every road, by the console handler too;
// only a process ended from outside without one (TerminateProcess) leaves it, for the
// next run in that directory to remove.
bool WriteWholeFile(const char* path, const char* bytes, std::size_t count, bool replace) {
  const std::string directory = DirectoryOf(path);
  RemoveOrphanedTemporaries(directory);
  const ConsoleEventHandler handler;
  std::string temporary;
  int descriptor = -1;
  for (int attempt = 0; attempt < TemporaryTries && descriptor < 0; ++attempt) {
    temporary = directory + TemporaryPrefix + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(attempt) +
                TemporarySuffix;
    const GuardHeld held;
    // Shared for deletion alone, so that the handler can remove it while it is open.
    const HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      const DWORD reason = GetLastError();
      if (reason != ERROR_FILE_EXISTS && reason != ERROR_ALREADY_EXISTS) {
        errno = reason == ERROR_PATH_NOT_FOUND || reason == ERROR_FILE_NOT_FOUND ? ENOENT : EACCES;
        return false;
      }
      continue;
    }
    descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
    if (descriptor < 0) {
      CloseHandle(file);
      DeleteFileA(temporary.c_str());
      errno = ENOMEM;
      return false;
    }
    temporaryName = &temporary;
  }
  if (descriptor < 0) {
    errno = EEXIST;
    return false;
  }
  if (!WriteDescriptor(descriptor, bytes, count) || _commit(descriptor) != 0) {
    return AbandonTemporary(descriptor);
  }
  if (_close(descriptor) != 0) {
    return AbandonTemporary(-1);
  }
  if (pauseBeforeRename != nullptr) {
    pauseBeforeRename();
  }
  const GuardHeld held;
  if (temporaryName == nullptr) {
    errno = EINTR;  // the handler took it: the process is ending
    return false;
  }
  const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
  const bool moved = MoveFileExA(temporary.c_str(), path, flags) != 0;
  if (!moved) {
    const DWORD reason = GetLastError();
    errno = reason == ERROR_ALREADY_EXISTS || reason == ERROR_FILE_EXISTS ? EEXIST : EACCES;
    const int kept = errno;
    DeleteFileA(temporary.c_str());
    errno = kept;
  }
  temporaryName = nullptr;
  return moved;
}

}  // namespace tessarine::cli
