// Runs one Encrypt ("encrypt"), or one Encrypt and then the Decrypt being measured
// ("decrypt"), of a 10000-byte text on the in-memory dialog with the system's own
// random source, so that callgrind can count the instructions of exactly one
// command. "both" also checks that the text comes back. Exit code 0 on success.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/commands.h"
#include "app/start_core.h"
#include "resources/control_ids.h"
#include "tests/support/memory_dialog.h"

namespace {

constexpr std::size_t DriverTextLength = 10000;

std::string DriverText() {
  std::string text(DriverTextLength, ' ');
  for (std::size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char>('!' + (i * 7) % 90);
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "";
  const bool decrypt = std::strcmp(mode, "decrypt") == 0;
  const bool both = std::strcmp(mode, "both") == 0;
  if (!decrypt && !both && std::strcmp(mode, "encrypt") != 0) {
    std::fprintf(stderr, "usage: %s encrypt|decrypt|both\n", argv[0]);
    return 2;
  }
  tessarine::StartCore();
  tessarine::test::MemoryDialog dialog;
  const std::string text = DriverText();
  dialog.Type(ID_PLAIN_TEXT, text);
  if (tessarine::RunEncryptCommand(dialog) != tessarine::CommandResult::Done) {
    std::fprintf(stderr, "Encrypt failed\n");
    return 1;
  }
  if (!decrypt && !both) {
    return 0;
  }
  dialog.Type(ID_PLAIN_TEXT, "");
  if (tessarine::RunDecryptCommand(dialog) != tessarine::CommandResult::Done || dialog.Text(ID_PLAIN_TEXT) != text) {
    std::fprintf(stderr, "Decrypt did not restore the text\n");
    return 1;
  }
  return 0;
}
