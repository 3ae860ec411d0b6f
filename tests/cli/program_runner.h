// Runs the built tessarine-cli as a subprocess with scripted standard input, extra
// descriptors and, when asked, a pseudo-terminal as its controlling terminal.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tessarine::test {

struct ProgramRun {
  std::vector<std::string> arguments;  // behind the program's name
  std::string input;                   // standard input, from a file
  // Descriptor number in the child, and the bytes it can read there (a pipe).
  std::vector<std::pair<int, std::string>> descriptors;
  // When not empty (or with either flag below) the program runs on a pseudo-terminal:
  // each answer (with a line break behind it) is typed when its prompt has appeared.
  // Otherwise the program has no controlling terminal at all.
  std::vector<std::pair<std::string, std::string>> terminalAnswers;
  // Standard input and standard error are the pseudo-terminal too, as in an
  // interactive shell. An answer that ends in Ctrl+D ("\x04") is typed as it stands.
  bool textOnTerminal = false;
  // Standard output is the pseudo-terminal (its bytes land in the transcript).
  bool outputOnTerminal = false;
  // Standard output is a pipe, read here once the program has ended (a few KB at most).
  bool outputThroughPipe = false;
  // Run as the unprivileged user nobody when the tests run as root, so that file
  // permissions hold for it; the standard streams are opened before.
  bool unprivileged = false;
};

struct ProgramResult {
  int exitCode = -1;     // -1 when the program did not end by exiting
  std::string output;    // standard output
  std::string error;     // standard error
  std::string terminal;  // everything the program wrote on its terminal
};

ProgramResult RunProgram(const ProgramRun& run);

// A directory of its own for the files of one test, removed with its content.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  // Writes the bytes to the named file in the directory and returns its path.
  std::string Write(const std::string& name, const std::string& bytes) const;
  std::string Path(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string ReadWholeFile(const std::string& path);

// The names in a directory, hidden ones included, sorted.
std::vector<std::string> DirectoryListing(const std::string& directory);

}  // namespace tessarine::test
