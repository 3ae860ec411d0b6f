// The Linux side of the interop check: seals or opens one text with the core's own
// commands on an in-memory dialog that starts with the template's texts.
//   tessarine_interop_peer seal|open INPUT OUTPUT [PASSWORD_FILE PASSCODE_FILE]
// seal: INPUT is the text, OUTPUT receives the armored text; open: the other way.
// The credentials are the bytes of the first lines of their files; without them the
// sample credentials stay.
// Exits 0 when the command ended with its result, 1 otherwise; prints no text.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/commands.h"
#include "app/start_core.h"
#include "resources/control_ids.h"
#include "tests/support/file_bytes.h"
#include "tests/support/memory_dialog.h"

int main(int argc, char** argv) {
  if ((argc != 4 && argc != 6) || (std::strcmp(argv[1], "seal") != 0 && std::strcmp(argv[1], "open") != 0)) {
    std::fprintf(stderr, "usage: %s seal|open INPUT OUTPUT [PASSWORD_FILE PASSCODE_FILE]\n", argv[0]);
    return 2;
  }
  const bool seal = std::strcmp(argv[1], "seal") == 0;
  tessarine::test::MemoryDialog dialog;
  const int inputBox = seal ? ID_PLAIN_TEXT : ID_ENCRYPTED_TEXT;
  const int resultBox = seal ? ID_ENCRYPTED_TEXT : ID_PLAIN_TEXT;
  std::string input;
  if (!tessarine::test::ReadFileBytes(argv[2], input)) {
    std::fprintf(stderr, "cannot read %s\n", argv[2]);
    return 2;
  }
  dialog.Type(inputBox, input);
  for (int credential = 0; argc == 6 && credential < 2; ++credential) {
    std::string line;
    if (!tessarine::test::ReadFileBytes(argv[4 + credential], line)) {
      std::fprintf(stderr, "cannot read %s\n", argv[4 + credential]);
      return 2;
    }
    line = line.substr(0, line.find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    dialog.Type(credential == 0 ? ID_PASSWORD : ID_PASSCODE, line);
  }
  tessarine::StartCore();
  const tessarine::CommandResult result =
      seal ? tessarine::RunEncryptCommand(dialog) : tessarine::RunDecryptCommand(dialog);
  if (result != tessarine::CommandResult::Done) {
    std::fprintf(stderr, "%s ended with result %d\n", argv[1], static_cast<int>(result));
    return 1;
  }
  return tessarine::test::WriteFileBytes(argv[3], dialog.Text(resultBox)) ? 0 : 2;
}
