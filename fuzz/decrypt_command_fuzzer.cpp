// RunDecryptCommand on the in-memory dialog with a fuzzed Password, PassCode and
// pasted text (layout in fuzz_input_layout.h). On every run: the Text-to-Encrypt box
// changes exactly once and no other box changes; it shows a check message, one of
// the two messages of the password layer, or a seed message opened with its own
// credentials, and nothing else; every released buffer holds only 0x46 but the
// block table's array.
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

namespace {

using namespace tessarine;
using namespace tessarine::fuzz;

const std::string PreviousPlainText = "what the box held before";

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
      TESSARINE_REQUIRE(checker.Allocations() == 0);
    } else {
      RequireFullCleanUp(checker, DecryptBufferSizes);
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
    case CommandResult::Done:
      // Forging a BodyMac is out of reach: what authenticates was sealed by us. The
      // command reads the credentials up to their first NUL.
      TESSARINE_REQUIRE(IsSeedMessage(shown, split.password.c_str(), split.passCode.c_str()));
      break;
    default:
      TESSARINE_REQUIRE(!"an ending that Decrypt does not have");
  }
  return 0;
}
