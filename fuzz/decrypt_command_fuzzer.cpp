// RunDecryptCommand on the in-memory dialog with a fuzzed Password, PassCode and
// pasted text (layout in fuzz_input_layout.h). On every run: the Text-to-Encrypt box
// changes exactly once and no other box changes; it shows a check message, one of
// the two messages of the password layer, or a seed message opened under a reading
// of the typed credentials that is its own, and nothing else; every released buffer
// holds only 0x46 but the block table's array.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/commands.h"
#include "app/start_core.h"
#include "envelope/password_layer.h"
#include "fuzz/fuzz_input_layout.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/seed_messages.h"
#include "resources/control_ids.h"
#include "runtime/text_encoding.h"

namespace {

using namespace tessarine;
using namespace tessarine::fuzz;

const std::string PreviousPlainText = "what the box held before";

// The credential's bytes in the reading, as the command reads it: up to its first NUL.
std::string Reading(const std::string& typed, CredentialReading reading) {
  const std::string upToNul = typed.c_str();
  CredentialBytes bytes = {};
  ReadCredential(upToNul.data(), upToNul.size(), reading, nullptr, 0, &bytes);
  std::string read(bytes.length, '\0');
  ReadCredential(upToNul.data(), upToNul.size(), reading, read.data(), read.size(), &bytes);
  return read;
}

bool IsSeedOpenedUnderAReading(const std::string& text, const std::string& password, const std::string& passCode) {
  for (const CredentialReading reading : {CredentialReading::First, CredentialReading::Other}) {
    if (IsSeedMessage(text, Reading(password, reading), Reading(passCode, reading))) {
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartCore();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const CredentialSplit split = SplitCredentials(data, size);
  const std::string pasted(reinterpret_cast<const char*>(split.rest), split.restSize);

  FuzzDialog dialog;
  dialog.Type(ID_PLAIN_TEXT, PreviousPlainText);
  dialog.Type(ID_ENCRYPTED_TEXT, pasted);
  dialog.Type(ID_PASSWORD, split.password);
  dialog.Type(ID_PASSCODE, split.passCode);

  CommandResult result;
  {
    WipeChecker checker;
    result = RunDecryptCommand(dialog);
    if (result == CommandResult::InputRejected) {
      // At most the buffer in which a refused text's characters were counted.
      TESSARINE_REQUIRE(checker.Allocations() <= 1 && checker.NothingLive() && checker.UnwipedReleases() == 0);
    } else {
      RequireFullCleanUp(checker, DecryptBufferSizes, pasted.size() + 1);
    }
  }

  TESSARINE_REQUIRE(dialog.Changes(ID_PLAIN_TEXT) == 1);
  TESSARINE_REQUIRE(dialog.TotalChanges() == 1);
  TESSARINE_REQUIRE(dialog.Text(ID_ENCRYPTED_TEXT) == pasted);
  TESSARINE_REQUIRE(dialog.Text(ID_PASSWORD) == split.password);
  TESSARINE_REQUIRE(dialog.Text(ID_PASSCODE) == split.passCode);

  const std::string& shown = dialog.Text(ID_PLAIN_TEXT);
  switch (result) {
    case CommandResult::InputRejected:
      TESSARINE_REQUIRE(IsCheckMessage(shown, false));
      break;
    case CommandResult::TooShort:
      TESSARINE_REQUIRE(shown == PasswordLayerTooShortText);
      break;
    case CommandResult::Altered:
      TESSARINE_REQUIRE(shown == PasswordLayerAlteredText);
      break;
    case CommandResult::SeveralBlocks: {
      const std::string ending = " armored texts.\r\n\r\n\tPaste just the one to decrypt.\r\n";
      TESSARINE_REQUIRE(shown.rfind("\r\n\tEncrypted-Text holds ", 0) == 0 && shown.size() > ending.size() &&
                        shown.compare(shown.size() - ending.size(), ending.size(), ending) == 0);
      break;
    }
    case CommandResult::Done:
      // Forging a BodyMac is out of reach: what authenticates was sealed by us.
      TESSARINE_REQUIRE(IsSeedOpenedUnderAReading(shown, split.password, split.passCode));
      break;
    default:
      TESSARINE_REQUIRE(!"an ending that Decrypt does not have");
  }
  return 0;
}
