// What the command-line companion needs of its operating system: descriptors, the
// standard streams, the terminal and the file that -o names. One implementation file
// per platform (cli_platform_posix.cpp, cli_platform_windows.cpp), chosen by the build.
#pragma once

#include <cstddef>
#include <string>

#include "cli/secret_text.h"

namespace tessarine::cli {

inline constexpr int StandardInputDescriptor = 0;
inline constexpr int StandardOutputDescriptor = 1;
inline constexpr int StandardErrorDescriptor = 2;

// Opens the file for reading its bytes unchanged; a descriptor, or -1 with errno set.
int OpenFileForReading(const char* path);
void CloseDescriptor(int descriptor);

// Reads at most count bytes into buffer: the number read, 0 at the end, -1 on an
// error (errno set). Interrupted reads are retried.
long ReadDescriptor(int descriptor, char* buffer, std::size_t count);

// Writes all count bytes; false on an error (errno set).
bool WriteDescriptor(int descriptor, const char* bytes, std::size_t count);

// Makes the standard streams carry bytes unchanged (no line-break translation).
void PrepareStandardStreams();

// The line break that both commands write unless asked for CR LF.
const char* PlatformLineBreak();

// The descriptor is a terminal (a console on Windows).
bool IsTerminal(int descriptor);

// The keys that end a text typed at the terminal: "Ctrl+D" on a POSIX terminal.
const char* EndOfTextKeys();

enum class TerminalAnswer {
  Answered,    // answer holds the line typed, without its line break
  NoTerminal,  // the process has no terminal to ask on
  Failed,      // the terminal could not be read or its echo not turned off
  TooLong,     // the line typed was longer than maximum bytes; answer is empty
  Cancelled,   // Ctrl+D was typed (or the terminal hung up); answer is empty
  OutOfMemory,
};

// Shows prompt on the controlling terminal and reads one line with echo turned off,
// each byte as it is typed (on POSIX the terminal's line editing is off and the
// question keeps its own: the terminal's erase key, Backspace, Ctrl+U, Ctrl+W).
// The terminal is put back as it was before anything else, also when a signal ends
// the process meanwhile (what was typed of the line is then dropped); after a stop
// the echo is turned off again and the question asked again.
TerminalAnswer AskOnTerminal(const char* prompt, SecretText& answer, std::size_t maximum);

enum class Confirmation { Yes, No, NoTerminal };

// Shows question on the controlling terminal and reads one line with the echo on:
// Yes only for an answer that begins with y or Y.
Confirmation ConfirmOnTerminal(const char* question);

// What the name given with -o stands for, links followed.
enum class OutputKind {
  Absent,      // nothing yet: a new file, whole or not at all (a dangling link's target too)
  Regular,     // a file, replaced whole, with --force or a yes, or not at all
  Directory,   // refused
  Direct,      // a device, a FIFO, a socket: opened and written as it is, never replaced
  Descriptor,  // one of the process's own descriptors by name (/dev/stdout, /dev/fd/N)
};

struct OutputTarget {
  OutputKind kind = OutputKind::Absent;
  std::string path;     // where the links lead: the name that is written
  int descriptor = -1;  // Descriptor
};

// Follows path through its links to what it names. False on an error (errno set),
// such as a loop of links.
bool ExamineOutput(const char* path, OutputTarget& target);

// Writes count bytes to the target: Absent and Regular by WriteWholeFile (replace
// for Regular), Direct and Descriptor straight into what is there, never unlinking,
// renaming or linking over it. False on an error (errno set; EISDIR for a folder).
bool WriteOutput(const OutputTarget& target, const char* bytes, std::size_t count, bool replace);

// A Direct or Descriptor target opened once for writing, as it is (no creation, no
// truncation; a socket connected to), so that the caller can see whether it is a
// terminal before it writes: a descriptor of its own, or -1 (errno set).
int OpenOutputDirectly(const OutputTarget& target);

// Writes count bytes to a descriptor from OpenOutputDirectly and closes it; a reader
// that has gone is a failed write (EPIPE), not the end of the process.
bool WriteAndCloseOutput(int descriptor, const char* bytes, std::size_t count);

// Writes count bytes to path, whole or not at all, readable and writable by the owner
// alone: nothing shows under path until every byte is on disk, and then the file
// takes the name in one step. Without replace an entry that has the name already
// (EEXIST) stays as it is. False on an error (errno set), and then neither path nor
// any other name has been left behind or changed; nor when a signal ends the run.
bool WriteWholeFile(const char* path, const char* bytes, std::size_t count, bool replace);

// Windows only, for the tests: pause runs once the temporary file of WriteWholeFile
// is whole, before it takes its name (nullptr: none).
void SetOutputPauseForTests(void (*pause)());

// POSIX only, for the tests: the terminal question on a terminal descriptor that is
// already open (a pseudo-terminal in the place of /dev/tty), which it leaves open.
TerminalAnswer AskOnTerminalDescriptor(int terminal, const char* prompt, SecretText& answer, std::size_t maximum);

// POSIX only, for the tests: while one lives, WriteWholeFile writes under a temporary
// name, as on a filesystem without anonymous files.
class ScopedNamedOutputFiles {
 public:
  ScopedNamedOutputFiles();
  ~ScopedNamedOutputFiles();
  ScopedNamedOutputFiles(const ScopedNamedOutputFiles&) = delete;
  ScopedNamedOutputFiles& operator=(const ScopedNamedOutputFiles&) = delete;

 private:
  bool previous_;
};

}  // namespace tessarine::cli
