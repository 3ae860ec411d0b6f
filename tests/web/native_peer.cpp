// A native program on the in-memory dialog that seals and opens texts as the window
// does, with the command-line companion's arguments: the peer of the page's
// WebAssembly core in the web tests wherever that companion is not built.
//   tessarine-web-peer encrypt|decrypt FILE --password-file P --passcode-file C [--crlf]
// Encrypt turns every line break (LF, lone CR) into CR LF; decrypt writes LF unless --crlf.
// Exit codes: those of tessarine-cli (cli/exit_codes.h).
#include <cstdio>
#include <string>

#include "app/commands.h"
#include "app/start_core.h"
#include "cli/exit_codes.h"
#include "resources/control_ids.h"
#include "tests/support/file_bytes.h"
#include "tests/support/line_break_text.h"
#include "tests/support/memory_dialog.h"

namespace {

using tessarine::CommandResult;
using tessarine::test::ReadFileBytes;
using tessarine::test::WithCrLf;
using tessarine::test::WithLf;

// The first line of a credential file, without its LF or CR LF.
std::string FirstLine(const std::string& bytes) {
  std::string line = bytes.substr(0, bytes.find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

int Usage() {
  std::fputs("usage: tessarine-web-peer encrypt|decrypt FILE --password-file P --passcode-file C [--crlf]\n", stderr);
  return tessarine::cli::ExitBadInput;
}

}  // namespace

int main(int argc, char** argv) {
  std::string command, inputPath, passwordPath, passCodePath;
  bool crlf = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--password-file" && i + 1 < argc) {
      passwordPath = argv[++i];
    } else if (argument == "--passcode-file" && i + 1 < argc) {
      passCodePath = argv[++i];
    } else if (argument == "--crlf") {
      crlf = true;
    } else if (command.empty()) {
      command = argument;
    } else if (inputPath.empty()) {
      inputPath = argument;
    } else {
      return Usage();
    }
  }
  std::string input, password, passCode;
  if ((command != "encrypt" && command != "decrypt") || !ReadFileBytes(inputPath, input) ||
      !ReadFileBytes(passwordPath, password) || !ReadFileBytes(passCodePath, passCode)) {
    return Usage();
  }

  tessarine::StartCore();
  tessarine::test::MemoryDialog dialog;
  dialog.Type(ID_PASSWORD, FirstLine(password));
  dialog.Type(ID_PASSCODE, FirstLine(passCode));
  CommandResult result;
  std::string output;
  if (command == "encrypt") {
    dialog.Type(ID_PLAIN_TEXT, WithCrLf(input));
    result = tessarine::RunEncryptCommand(dialog);
    output = dialog.Text(ID_ENCRYPTED_TEXT);
  } else {
    dialog.Type(ID_ENCRYPTED_TEXT, input);
    result = tessarine::RunDecryptCommand(dialog);
    output = crlf ? dialog.Text(ID_PLAIN_TEXT) : WithLf(dialog.Text(ID_PLAIN_TEXT));
  }
  std::FILE* stream = result == CommandResult::Done ? stdout : stderr;
  std::fwrite(output.data(), 1, output.size(), stream);
  return tessarine::cli::ExitCodeOf(result);
}
