// Any changed character is refused: a body character replaced by another alphabet
// character, wherever it stands, makes Decrypt show the altered message, the bits of
// the last character that belong to no byte included.
#include <string>

#include <gtest/gtest.h>

#include "app/commands.h"
#include "armor/armored_text.h"
#include "armor/radix64_alphabet.h"
#include "envelope/password_layer.h"
#include "resources/control_ids.h"
#include "tests/support/core_seal.h"
#include "tests/support/memory_dialog.h"

namespace tessarine {
namespace {

std::string Sealed(const std::string& text) {
  return test::SealedByTheCore(text, TESSARINE_SAMPLE_PASSWORD, TESSARINE_SAMPLE_PASSCODE);
}

void ExpectRefused(test::MemoryDialog& dialog, const std::string& changed, const std::string& what) {
  dialog.Type(ID_ENCRYPTED_TEXT, changed);
  dialog.Type(ID_PLAIN_TEXT, "");
  EXPECT_EQ(RunDecryptCommand(dialog), CommandResult::Altered) << what;
  EXPECT_EQ(dialog.Text(ID_PLAIN_TEXT), PasswordLayerAlteredText) << what;
}

TEST(ChangedCharacters, EveryPositionOfAShortBodyChangedToTwoOthersIsRefused) {
  const std::string armored = Sealed("hello");
  const std::size_t bodyStart = std::string(ArmorRuleLine).size();
  const std::size_t period = armored.find('.', bodyStart);
  test::MemoryDialog dialog;
  int changedPositions = 0;
  for (std::size_t at = bodyStart; at < period; ++at) {
    if (armored[at] == '\r' || armored[at] == '\n') continue;
    const unsigned value = Radix64Index(armored[at]);
    ASSERT_LT(value, 64u);
    // A neighbour in value, and the value with its two lowest bits turned over, the
    // bits a short last group leaves unused.
    for (const unsigned other : {(value + 1) % 64, value ^ 3}) {
      std::string changed = armored;
      changed[at] = Radix64Alphabet[other];
      ExpectRefused(dialog, changed, "position " + std::to_string(at) + " to " + Radix64Alphabet[other]);
    }
    ++changedPositions;
  }
  EXPECT_EQ(changedPositions, 150) << "seven rows make 150 body characters";
}

struct LastCharacterCase {
  const char* what;
  std::string text;
};

void PrintTo(const LastCharacterCase& c, std::ostream* out) { *out << c.what; }

class LastCharacter : public ::testing::TestWithParam<LastCharacterCase> {};

TEST_P(LastCharacter, EveryOtherValueIsRefused) {
  const std::string armored = Sealed(GetParam().text);
  const std::size_t last = armored.find('.', std::string(ArmorRuleLine).size()) - 1;
  const unsigned value = Radix64Index(armored[last]);
  test::MemoryDialog dialog;
  for (unsigned other = 0; other < 64; ++other) {
    if (other == value) continue;
    std::string changed = armored;
    changed[last] = Radix64Alphabet[other];
    ExpectRefused(dialog, changed, std::string(1, Radix64Alphabet[other]));
  }
}

// 7, 8 and 9 rows: 112, 128 and 144 bytes, whose last group holds 1, 2 and 3 bytes,
// so that its last character carries 4, 2 and no unused bits.
INSTANTIATE_TEST_SUITE_P(Lengths, LastCharacter, ::testing::Values(
    LastCharacterCase{"seven rows, four spare bits", "hello"},
    LastCharacterCase{"eight rows, two spare bits", "seventeen bytes!!"},
    LastCharacterCase{"nine rows, none", "thirty-three bytes of text, right"}));

}  // namespace
}  // namespace tessarine
