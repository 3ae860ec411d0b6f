#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "cli/cli_platform.h"
#include "cli/console_windows.h"
#include "runtime/secure_fill.h"

namespace tessarine::cli {

namespace {

// The largest count handed to one _read or _write.
constexpr std::size_t TransferMaximum = INT_MAX;

void WriteConsoleText(HANDLE console, const char* text) { WriteUtf8ToConsole(console, text, std::strlen(text)); }

HANDLE HandleOf(int descriptor) { return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)); }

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
  const unsigned int chunk = static_cast<unsigned int>(count < TransferMaximum ? count : TransferMaximum);
  return _read(descriptor, buffer, chunk);
}

bool WriteDescriptor(int descriptor, const char* bytes, std::size_t count) {
  const HANDLE handle = HandleOf(descriptor);
  if (IsConsoleHandle(handle)) {
    return WriteUtf8ToConsole(handle, bytes, count);
  }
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
  _setmode(StandardInputDescriptor, _O_BINARY);
  _setmode(StandardOutputDescriptor, _O_BINARY);
  _setmode(StandardErrorDescriptor, _O_BINARY);
}

const char* PlatformLineBreak() { return "\r\n"; }

TerminalAnswer AskOnTerminal(const char* prompt, SecretText& answer, std::size_t maximum) {
  answer.Clear();
  HANDLE input = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
  if (input == INVALID_HANDLE_VALUE) {
    return TerminalAnswer::NoTerminal;
  }
  HANDLE output = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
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

}  // namespace tessarine::cli
