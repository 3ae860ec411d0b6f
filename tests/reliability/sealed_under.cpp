/*
 * Seals the text into table rows, applies the PassCode layer over those rows, then joins them and
 * returns their armored form.
 */
#include "tests/reliability/sealed_under.h"

#include <vector>

#include "armor/armored_text.h"
#include "envelope/block_table.h"
#include "envelope/passcode_layer.h"
#include "envelope/password_layer.h"

namespace tessarine::test {

std::string SealedUnder(const std::string& text, const char* password, const char* passCode) {
  BlockTable table = BlockTableCreate();
  std::vector<char> buffer(text.begin(), text.end());
  // The zeros end the text, since its length is not passed on; 10000 bytes leave 16 of them.
  buffer.resize(10016, '\0');
  char keyString[PassCodeKeyStringSize] = {};
  const std::uint32_t rows = SealPasswordLayer(buffer.data(), table, password);
  ApplyPassCodeLayer(table, rows, password, passCode, keyString);
  // The armor takes one contiguous run, so byte i of row r lands at r * BlockSize + i.
  std::vector<std::uint8_t> joined(rows * BlockSize);
  for (std::uint32_t r = 0; r < rows; ++r) {
    for (std::uint32_t i = 0; i < BlockSize; ++i) joined[r * BlockSize + i] = table[r][i];
  }
  BlockTableWipeAndFree(table);
  std::vector<char> armored(30048);
  // The capacity withholds the last byte, a zero that bounds the string copied on return.
  BuildArmoredText(joined.data(), static_cast<std::uint32_t>(joined.size()), armored.data(),
                   static_cast<std::uint32_t>(armored.size() - 1), ArmorBodyLineLength);
  return armored.data();
}

}  // namespace tessarine::test
