// The last character of a block may carry bits that belong to no byte of the message:
// a change in those alone is not noticed and changes nothing of the text, while a
// change in a bit that is used makes the block fail verification.
#include <string>

#include <gtest/gtest.h>

#include "app/commands.h"
#include "armor/armored_text.h"
#include "armor/radix64_alphabet.h"
#include "resources/control_ids.h"
#include "tests/support/memory_dialog.h"

namespace tessarine {
namespace {

struct SpareBitsCase {
  const char* what;
  std::string text;
  unsigned spareBits;  // of the last character: 4 (one byte in the last group), 2 (two), 0
};

void PrintTo(const SpareBitsCase& c, std::ostream* out) { *out << c.what; }

class SpareBits : public ::testing::TestWithParam<SpareBitsCase> {};

TEST_P(SpareBits, OnlyTheUnusedBitsOfTheLastCharacterMayChangeUnnoticed) {
  InstallRadix64Alphabet();
  const SpareBitsCase& c = GetParam();
  test::MemoryDialog dialog;
  dialog.Type(ID_PLAIN_TEXT, c.text);
  ASSERT_EQ(RunEncryptCommand(dialog), CommandResult::Done);
  const std::string armored = dialog.Text(ID_ENCRYPTED_TEXT);
  // The character before the period that closes the body.
  const std::size_t last = armored.find('.', std::string(ArmorRuleLine).size()) - 1;
  const unsigned value = Radix64Index(armored[last]);

  int unnoticed = 0;
  for (unsigned other = 0; other < 64; ++other) {
    if (other == value) continue;
    std::string changed = armored;
    changed[last] = Radix64Alphabet[other];
    dialog.Type(ID_ENCRYPTED_TEXT, changed);
    dialog.Type(ID_PLAIN_TEXT, "");
    const CommandResult result = RunDecryptCommand(dialog);
    const bool spareOnly = (other >> c.spareBits) == (value >> c.spareBits);
    if (spareOnly) {
      EXPECT_EQ(result, CommandResult::Done) << Radix64Alphabet[other];
      EXPECT_EQ(dialog.Text(ID_PLAIN_TEXT), c.text) << Radix64Alphabet[other];
      ++unnoticed;
    } else {
      EXPECT_EQ(result, CommandResult::Altered) << Radix64Alphabet[other];
    }
  }
  EXPECT_EQ(unnoticed, (1 << c.spareBits) - 1);
}

// 7, 8 and 9 rows: 112, 128 and 144 bytes, whose last group holds 1, 2 and 3 bytes.
INSTANTIATE_TEST_SUITE_P(Lengths, SpareBits, ::testing::Values(
    SpareBitsCase{"seven rows, four spare bits", "hello", 4},
    SpareBitsCase{"eight rows, two spare bits", "seventeen bytes!!", 2},
    SpareBitsCase{"nine rows, none", "thirty-three bytes of text, right", 0}));

}  // namespace
}  // namespace tessarine
