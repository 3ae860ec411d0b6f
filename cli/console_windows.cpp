#include "cli/console_windows.h"

#include <cerrno>
#include <cstring>

#include "runtime/secure_fill.h"

namespace tessarine::cli {

namespace {

// Units handed to one WriteConsoleW, and the most asked of one ReadConsoleW.
constexpr std::size_t WriteChunkUnits = 1024;
constexpr std::size_t ReadChunkUnits = 256;
// A read asks for a unit per three bytes of room, at least one: what comes over is
// the U+FFFD of a surrogate held from the read before, or the rest of one unit's
// bytes for a buffer smaller than three. Either fits twice over.
constexpr std::size_t CarryCapacity = 2 * Utf16UnitUtf8Maximum;
constexpr char16_t CtrlZ = 0x1A;

// What one console's reading leaves for the next call: bytes of a character that
// did not fit, a high surrogate, and whether the next unit begins a line.
struct ConsoleCarry {
  HANDLE console = nullptr;
  Utf16Decoding decoding;
  char pending[CarryCapacity] = {};
  std::size_t pendingSize = 0;
  bool atLineStart = true;
  bool endAfterPending = false;
  // The line of a Ctrl+Z that ended the text had not ended in the units read: the
  // next read drops the rest of it (Wine's console hands a Ctrl+Z over at once).
  bool dropToLineEnd = false;
};

ConsoleCarry carry;

// Everything but a line still to be dropped.
void ForgetCarry() {
  SecureZero(carry.pending, sizeof carry.pending);
  carry.decoding.heldHighSurrogate = 0;
  carry.pendingSize = 0;
  carry.atLineStart = true;
  carry.endAfterPending = false;
}

std::size_t HandOutPending(char* buffer, std::size_t count) {
  const std::size_t handed = carry.pendingSize < count ? carry.pendingSize : count;
  std::memcpy(buffer, carry.pending, handed);
  std::memmove(carry.pending, carry.pending + handed, carry.pendingSize - handed);
  carry.pendingSize -= handed;
  SecureZero(carry.pending + carry.pendingSize, sizeof carry.pending - carry.pendingSize);
  return handed;
}

// Puts the bytes into the caller's buffer while it has room, the rest into the carry.
void Deliver(const char* bytes, std::size_t size, char* buffer, std::size_t count, std::size_t& produced) {
  for (std::size_t index = 0; index < size; ++index) {
    if (produced < count) {
      buffer[produced++] = bytes[index];
    } else if (carry.pendingSize < CarryCapacity) {
      carry.pending[carry.pendingSize++] = bytes[index];
    }
  }
}

}  // namespace

bool IsConsoleHandle(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode) != 0;
}

bool WriteUtf8ToConsole(HANDLE console, const char* bytes, std::size_t count) {
  char16_t units[WriteChunkUnits];
  bool written = true;
  while (count != 0 && written) {
    std::size_t unitCount = 0;
    const std::size_t converted = EncodeUtf16(bytes, count, units, WriteChunkUnits, &unitCount);
    for (std::size_t done = 0; done < unitCount;) {
      DWORD wrote = 0;
      if (!WriteConsoleW(console, reinterpret_cast<const wchar_t*>(units + done), static_cast<DWORD>(unitCount - done),
                         &wrote, nullptr) ||
          wrote == 0) {
        written = false;
        break;
      }
      done += wrote;
    }
    bytes += converted;
    count -= converted;
  }
  SecureZero(units, sizeof units);
  if (!written) {
    errno = EIO;
  }
  return written;
}

ConsoleUnit ReadConsoleUnit(HANDLE console, Utf16Decoding& decoding, char* destination, std::size_t* count) {
  *count = 0;
  char16_t unit = 0;
  DWORD got = 0;
  if (!ReadConsoleW(console, reinterpret_cast<wchar_t*>(&unit), 1, &got, nullptr)) {
    errno = EIO;
    return ConsoleUnit::Failed;
  }
  if (got == 0) {
    return ConsoleUnit::Ended;
  }
  *count = DecodeUtf16Unit(decoding, unit, destination);
  SecureZero(&unit, sizeof unit);
  return ConsoleUnit::Read;
}

long ReadConsoleAsUtf8(HANDLE console, char* buffer, std::size_t count) {
  if (count == 0) {
    return 0;
  }
  if (carry.console != console) {
    ForgetCarry();
    carry.dropToLineEnd = false;
    carry.console = console;
  }
  // Never wait at the console while bytes are already there.
  std::size_t produced = HandOutPending(buffer, count);
  if (produced != 0) {
    return static_cast<long>(produced);
  }
  if (carry.endAfterPending) {
    ForgetCarry();
    return 0;
  }

  char16_t units[ReadChunkUnits];
  char bytes[Utf16UnitUtf8Maximum];
  const std::size_t fitting = count / 3 != 0 ? count / 3 : 1;
  const DWORD asked = static_cast<DWORD>(fitting < ReadChunkUnits ? fitting : ReadChunkUnits);
  bool ended = false;
  // A high surrogate alone gives no byte yet: read on until one comes.
  while (produced == 0 && !ended) {
    DWORD got = 0;
    if (!ReadConsoleW(console, reinterpret_cast<wchar_t*>(units), asked, &got, nullptr)) {
      SecureZero(units, sizeof units);
      errno = EIO;
      return -1;
    }
    ended = got == 0;
    for (DWORD index = 0; index < got && !ended; ++index) {
      if (carry.dropToLineEnd) {
        carry.dropToLineEnd = units[index] != u'\n';
        continue;
      }
      if (carry.atLineStart && units[index] == CtrlZ) {
        ended = true;
        // The rest of the line goes with it.
        carry.dropToLineEnd = true;
        for (DWORD rest = index + 1; rest < got && carry.dropToLineEnd; ++rest) {
          carry.dropToLineEnd = units[rest] != u'\n';
        }
        break;
      }
      carry.atLineStart = units[index] == u'\n';
      Deliver(bytes, DecodeUtf16Unit(carry.decoding, units[index], bytes), buffer, count, produced);
    }
  }
  if (ended) {
    Deliver(bytes, FinishUtf16(carry.decoding, bytes), buffer, count, produced);
  }
  SecureZero(units, sizeof units);
  SecureZero(bytes, sizeof bytes);
  if (ended && produced == 0) {
    ForgetCarry();
    return 0;
  }
  carry.endAfterPending = ended;
  return static_cast<long>(produced);
}

}  // namespace tessarine::cli
