// Seals a fuzzer-chosen text with Encrypt under the fixed random platform, applies
// fuzzer-chosen edits to the armored text (layout in sealed_mutation_fuzzer.h) and
// decrypts it. Decrypt shows the sealed text exactly, or one of the two messages
// of the password layer, never anything else; without edits it shows the text.
// Both commands change their result box once and wipe every buffer they release.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/commands.h"
#include "app/start_core.h"
#include "armor/armored_text.h"
#include "envelope/password_layer.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/sealed_mutation_fuzzer.h"
#include "resources/control_ids.h"

namespace {

using namespace tessarine;
using namespace tessarine::fuzz;

constexpr std::size_t LongestText = 10000;

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartCore();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) {
    return 0;
  }
  const std::size_t wanted = ((static_cast<std::size_t>(data[0]) << 8 | data[1]) % LongestText) + 1;
  const std::size_t textLength = wanted < size - 2 ? wanted : size - 2;
  std::string text(reinterpret_cast<const char*>(data + 2), textLength);
  for (char& ch : text) {
    if (ch == '\0') ch = ' ';
  }
  const std::uint8_t* edits = data + 2 + textLength;
  std::size_t editCount = (size - 2 - textLength) / EditSize;
  if (editCount > MaximumEdits) editCount = MaximumEdits;

  FuzzDialog dialog;
  dialog.Type(ID_PLAIN_TEXT, text);
  dialog.Type(ID_ENCRYPTED_TEXT, "");
  dialog.Type(ID_PASSWORD, TESSARINE_SAMPLE_PASSWORD);
  dialog.Type(ID_PASSCODE, TESSARINE_SAMPLE_PASSCODE);
  {
    WipeChecker checker;
    ScopedFixedRandom random;
    TESSARINE_REQUIRE(RunEncryptCommand(dialog) == CommandResult::Done);
    RequireFullCleanUp(checker, EncryptBufferSizes);
  }
  TESSARINE_REQUIRE(dialog.Changes(ID_ENCRYPTED_TEXT) == 1 && dialog.TotalChanges() == 1);
  TESSARINE_REQUIRE(dialog.Text(ID_PLAIN_TEXT) == text);
  std::string armored = dialog.Text(ID_ENCRYPTED_TEXT);
  TESSARINE_REQUIRE(armored.rfind(ArmorRuleLine, 0) == 0);
  TESSARINE_REQUIRE(EndsWith(armored, std::string(ArmorTrailer) + ArmorNameLine));

  for (std::size_t i = 0; i < editCount; ++i) {
    ApplyEdit(armored, edits + i * EditSize);
  }
  dialog.Type(ID_ENCRYPTED_TEXT, armored);
  dialog.Type(ID_PLAIN_TEXT, "");
  dialog.ResetChanges();
  CommandResult result;
  {
    WipeChecker checker;
    result = RunDecryptCommand(dialog);
    RequireFullCleanUp(checker, DecryptBufferSizes, armored.size() + 1);
  }
  TESSARINE_REQUIRE(dialog.Changes(ID_PLAIN_TEXT) == 1 && dialog.TotalChanges() == 1);
  TESSARINE_REQUIRE(dialog.Text(ID_ENCRYPTED_TEXT) == armored);

  const std::string& shown = dialog.Text(ID_PLAIN_TEXT);
  if (editCount == 0) {
    TESSARINE_REQUIRE(result == CommandResult::Done);
  }
  switch (result) {
    case CommandResult::Done:
      TESSARINE_REQUIRE(shown == text);
      break;
    case CommandResult::TooShort:
      TESSARINE_REQUIRE(shown == PasswordLayerTooShortText);
      break;
    case CommandResult::Altered:
      TESSARINE_REQUIRE(shown == PasswordLayerAlteredText);
      break;
    case CommandResult::SeveralBlocks:
      // Edits can make a stretch of the body look like a block of its own.
      TESSARINE_REQUIRE(shown.rfind("\r\n\tEncrypted-Text holds ", 0) == 0 &&
                        EndsWith(shown, " armored texts.\r\n\r\n\tPaste just the one to decrypt.\r\n"));
      break;
    default:
      TESSARINE_REQUIRE(!"an ending that an edited armored text cannot have");
  }
  return 0;
}
