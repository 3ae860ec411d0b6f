#include "tests/support/core_seal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/commands.h"
#include "armor/armored_text.h"
#include "envelope/block_table.h"
#include "envelope/passcode_layer.h"
#include "envelope/password_layer.h"
#include "resources/control_ids.h"
#include "tests/support/memory_dialog.h"

namespace tessarine::test {

std::string SealedByTheCore(const std::string& text, const std::string& password, const std::string& passCode) {
  MemoryDialog dialog;
  dialog.Type(ID_PASSWORD, password);
  dialog.Type(ID_PASSCODE, passCode);
  dialog.Type(ID_PLAIN_TEXT, text);
  EXPECT_EQ(RunEncryptCommand(dialog), CommandResult::Done) << dialog.Text(ID_ENCRYPTED_TEXT);
  return dialog.Text(ID_ENCRYPTED_TEXT);
}

std::string SealedUnderBytes(const std::string& text, const std::string& password, const std::string& passCode) {
  BlockTable table = BlockTableCreate();
  const SealRandomValues values = {{0x11}, {0x22}, {0x33}, {0x44}};
  const std::uint32_t rowCount = SealPasswordLayerWithValues(text.c_str(), table, password.c_str(), values);
  std::vector<char> keyString(PassCodeKeyStringSize, 0);
  ApplyPassCodeLayer(table, rowCount, password.c_str(), passCode.c_str(), keyString.data());
  std::vector<std::uint8_t> joined(rowCount * BlockSize);
  for (std::uint32_t row = 0; row < rowCount; ++row) {
    std::copy(table[row], table[row] + BlockSize, joined.data() + row * BlockSize);
  }
  BlockTableWipeAndFree(table);
  std::vector<char> armored(30048, 0);
  BuildArmoredText(joined.data(), rowCount * static_cast<std::uint32_t>(BlockSize), armored.data(), 30047,
                   ArmorBodyLineLength);
  return armored.data();
}

}  // namespace tessarine::test
