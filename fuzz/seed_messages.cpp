/*
 * Keeps one table of texts with their credentials, seals a message by running the Encrypt command
 * on an in-memory dialog, and matches a text against the table. Changing an entry therefore
 * changes both what callers seal from the table and what the match accepts.
 */
#include "fuzz/seed_messages.h"

#include "app/commands.h"
#include "fuzz/fuzz_support.h"
#include "resources/control_ids.h"

namespace tessarine::fuzz {

namespace {

std::string Pattern(std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) {
    // Stays within 'A' to 'z', so no NUL or line break. The i / 26 term keeps it from repeating
    // every 58 characters: index 58 gives 408 % 58 = 2, 'C', not 'A' again.
    text += static_cast<char>('A' + (i * 7 + i / 26) % 58);
  }
  return text;
}

}  // namespace

const std::vector<SeedMessage>& SeedMessages() {
  // The eight-bit literal is split because \xdf would take the following e as another hex digit.
  static const std::vector<SeedMessage> messages = {
      {"five", "Hello", TESSARINE_SAMPLE_PASSWORD, TESSARINE_SAMPLE_PASSCODE},
      {"one-row", "0123456789abcdef", TESSARINE_SAMPLE_PASSWORD, TESSARINE_SAMPLE_PASSCODE},
      {"two-rows", "0123456789abcdefg", TESSARINE_SAMPLE_PASSWORD, TESSARINE_SAMPLE_PASSCODE},
      {"lines", "Meet at the north gate.\r\nBring the map.\r\n\r\nTen o'clock.", "correct-horse-42", "9Zq!"},
      {"eight-bit", "Gr\xfc\xdf" "e aus K\xf6ln \x80\xff\x01\x7f", "password", "0000"},
      {"full-lines", Pattern(21 * 16), "twenty-two-characters!", "HJKM"},
      {"long", Pattern(1000), TESSARINE_SAMPLE_PASSWORD, TESSARINE_SAMPLE_PASSCODE},
      {"longest", Pattern(10000), TESSARINE_SAMPLE_PASSWORD, TESSARINE_SAMPLE_PASSCODE},
  };
  return messages;
}

std::string SealSeedMessage(const SeedMessage& message) {
  FuzzDialog dialog;
  dialog.Type(ID_PLAIN_TEXT, message.text);
  dialog.Type(ID_PASSWORD, message.password);
  dialog.Type(ID_PASSCODE, message.passCode);
  // Must be a named object to last through the command.
  ScopedFixedRandom random;
  TESSARINE_REQUIRE(RunEncryptCommand(dialog) == CommandResult::Done);
  return dialog.Text(ID_ENCRYPTED_TEXT);
}

bool IsSeedMessage(const std::string& text, const std::string& password, const std::string& passCode) {
  for (const SeedMessage& message : SeedMessages()) {
    // All three must match within one entry; another entry's password fails.
    if (message.text == text && message.password == password && message.passCode == passCode) {
      return true;
    }
  }
  return false;
}

}  // namespace tessarine::fuzz
