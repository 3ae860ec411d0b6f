// One whole Encrypt and one whole Decrypt of a 1000-byte text under valgrind memcheck,
// with the bytes of the Password and PassCode boxes marked undefined: every key, round
// key, state and block derived from them is then undefined too, and memcheck reports
// each branch ("Conditional jump or move depends on uninitialised value(s)") and each
// memory address ("Use of uninitialised value of size 8") computed from them. The
// script tests/reliability/constant-time-engines reads memcheck's report and holds the
// places against the AES and SHA-256 files; the commands' own text handling around
// the ciphers (length checks, the armor) is expected to show up and is not counted.
//
// Prints the engines in use; exits 0 when the Decrypt gave the text back.
#include <cstdio>
#include <string>

#include <valgrind/memcheck.h>

#include "app/commands.h"
#include "armor/radix64_alphabet.h"
#include "crypto/engine_choice.h"
#include "resources/control_ids.h"
#include "tests/support/memory_dialog.h"

namespace {

using namespace tessarine;

constexpr std::size_t TextLength = 1000;

const char* Name(CryptoEngine engine) { return engine == CryptoEngine::Hardware ? "hardware" : "portable"; }

// The credentials as secrets: their bytes keep their values but count as unknown.
void MarkCredentialsSecret(test::MemoryDialog& dialog) {
  for (int box : {ID_PASSWORD, ID_PASSCODE}) {
    const std::string& text = dialog.Text(box);
    VALGRIND_MAKE_MEM_UNDEFINED(text.data(), text.size());
  }
}

}  // namespace

int main() {
  InstallRadix64Alphabet();
  const CryptoEngines engines = ActiveCryptoEngines();
  std::printf("engines: SHA-256 %s, AES %s\n", Name(engines.sha256), Name(engines.aes));

  std::string text(TextLength, ' ');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('!' + (i * 7) % 90);

  test::MemoryDialog dialog;
  dialog.Type(ID_PASSWORD, "a Password of 20 chr");
  dialog.Type(ID_PASSCODE, "c0de");
  dialog.Type(ID_PLAIN_TEXT, text);
  MarkCredentialsSecret(dialog);
  const CommandResult sealed = RunEncryptCommand(dialog);
  dialog.Type(ID_PLAIN_TEXT, "");
  const CommandResult opened = RunDecryptCommand(dialog);

  // Only the verdict leaves the measurement.
  std::string result = dialog.Text(ID_PLAIN_TEXT);
  VALGRIND_MAKE_MEM_DEFINED(result.data(), result.size());
  bool same = result.size() == text.size();
  VALGRIND_MAKE_MEM_DEFINED(&same, sizeof same);
  for (std::size_t i = 0; same && i < text.size(); ++i) same = result[i] == text[i];
  CommandResult outcomes[2] = {sealed, opened};
  VALGRIND_MAKE_MEM_DEFINED(outcomes, sizeof outcomes);
  if (outcomes[0] != CommandResult::Done || outcomes[1] != CommandResult::Done || !same) {
    std::printf("the round trip failed\n");
    return 1;
  }
  std::printf("round trip of %zu bytes: the text came back\n", TextLength);
  return 0;
}
