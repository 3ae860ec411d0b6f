// The Windows side of the interop check: seals or opens one text in a running
// tessarine.exe, typed into its boxes and read back through window messages.
//   tests_windows_interop seal|open INPUT OUTPUT
// seal: INPUT is the text, OUTPUT receives the armored text from the Encrypted-Text
// box; open: INPUT is an armored text, OUTPUT receives the Text-to-Encrypt box.
//   tests_windows_interop show INPUT READY
// show: seals INPUT and leaves the dialog open for a screenshot; READY receives the
// dialog's screen rectangle as WIDTHxHEIGHT+X+Y, and the tool waits until the
// program ends.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "resources/dialog_template.h"
#include "tests/support/file_bytes.h"
#include "tests/windows/driven_dialog.h"

int main(int argc, char** argv) {
  using tessarine::test::ReadFileBytes;
  using tessarine::test::WriteFileBytes;
  using tessarine::windows_test::WindowsPath;
  if (argc != 4 ||
      (std::strcmp(argv[1], "seal") != 0 && std::strcmp(argv[1], "open") != 0 && std::strcmp(argv[1], "show") != 0)) {
    std::fprintf(stderr, "usage: %s seal|open|show INPUT OUTPUT\n", argv[0]);
    return 2;
  }
  const bool show = std::strcmp(argv[1], "show") == 0;
  const bool seal = show || std::strcmp(argv[1], "seal") == 0;
  std::string input;
  if (!ReadFileBytes(WindowsPath(argv[2]), input)) {
    std::fprintf(stderr, "cannot read %s\n", argv[2]);
    return 2;
  }
  tessarine::windows_test::DrivenDialog program;
  if (!program.Start()) {
    std::fprintf(stderr, "no dialog from %s\n", tessarine::windows_test::ProgramPath().c_str());
    return 1;
  }
  program.Type(seal ? ID_PLAIN_TEXT : ID_ENCRYPTED_TEXT, input);
  program.Click(seal ? ID_ENCRYPT_BUTTON : ID_DECRYPT_BUTTON);
  if (show) {
    SetForegroundWindow(program.Dialog());
    RECT rect = {};
    GetWindowRect(program.Dialog(), &rect);
    const std::string geometry = std::to_string(rect.right - rect.left) + "x" + std::to_string(rect.bottom - rect.top) +
                                 "+" + std::to_string(rect.left) + "+" + std::to_string(rect.top) + "\n";
    if (!WriteFileBytes(WindowsPath(argv[3]), geometry)) return 2;
    while (program.Running()) Sleep(200);
    return 0;
  }
  const std::string result = program.Text(seal ? ID_ENCRYPTED_TEXT : ID_PLAIN_TEXT);
  if (program.CloseAndWait() != 0) {
    std::fprintf(stderr, "the program did not close with exit code 0\n");
    return 1;
  }
  return WriteFileBytes(WindowsPath(argv[3]), result) ? 0 : 2;
}
