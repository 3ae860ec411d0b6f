#include "tests/support/core_seal.h"

#include <gtest/gtest.h>

#include "app/commands.h"
#include "armor/radix64_alphabet.h"
#include "resources/control_ids.h"
#include "tests/support/memory_dialog.h"

namespace tessarine::test {

std::string SealedByTheCore(const std::string& text, const std::string& password, const std::string& passCode) {
  InstallRadix64Alphabet();
  MemoryDialog dialog;
  dialog.Type(ID_PASSWORD, password);
  dialog.Type(ID_PASSCODE, passCode);
  dialog.Type(ID_PLAIN_TEXT, text);
  EXPECT_EQ(RunEncryptCommand(dialog), CommandResult::Done) << dialog.Text(ID_ENCRYPTED_TEXT);
  return dialog.Text(ID_ENCRYPTED_TEXT);
}

}  // namespace tessarine::test
