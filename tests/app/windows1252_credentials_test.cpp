// Credentials beyond ASCII: sealed as their UTF-8 bytes, and a block sealed on a
// Windows of an 8-bit code page, with the Windows-1252 bytes of the same Password,
// opens when that Password is typed.
#include <string>

#include <gtest/gtest.h>

#include "app/commands.h"
#include "armor/radix64_alphabet.h"
#include "envelope/block_table.h"
#include "resources/control_ids.h"
#include "tests/support/core_seal.h"
#include "tests/support/heap_recorder.h"
#include "tests/support/memory_dialog.h"

namespace tessarine {
namespace {

// Spelled out in full, so that a change to the wording the program shows fails these tests.
const std::string AlteredMessage =
    "\r\n\r\n\tThe Encrypted-Text has been altered or\r\n\tPassword or PassCode is incorrect and\r\n\tshould not be "
    "trusted.";
const std::string Text = "Gr\u00FC\u00DFe aus K\u00F6ln";

// "Pässwörd €…" in both code pages.
const std::string Utf8Password = "P\u00E4ssw\u00F6rd \u20AC\u2026";
// In Windows-1252 the euro sign is 0x80 and the ellipsis 0x85, one byte where UTF-8 takes three. A
// hex digit right behind such an escape would be read as part of it; the s and r that follow here
// are none.
const std::string AnsiPassword = "P\xE4ssw\xF6rd \x80\x85";

struct OpenCase {
  const char* what;
  std::string sealedPassword;
  std::string sealedPassCode;
  std::string typedPassword;
  std::string typedPassCode;
  bool opens;
};

class Windows1252Credentials : public ::testing::Test {
 protected:
  void SetUp() override { InstallRadix64Alphabet(); }
};

TEST_F(Windows1252Credentials, OpenAtTheSecondTryWithTheResultBoxChangedOnceAndEverythingWiped) {
  // In the third row only the PassCode differs, HJKM against HJKN, so converting the Password must
  // not make up for it. For an ASCII Password both encodings give the same bytes, and a second try
  // could not end differently.
  const OpenCase cases[] = {
      {"sealed with the UTF-8 bytes", Utf8Password, "HJKM", Utf8Password, "HJKM", true},
      {"sealed with the Windows-1252 bytes", AnsiPassword, "HJKM", Utf8Password, "HJKM", true},
      {"Windows-1252 Password, ASCII PassCode typed wrong", AnsiPassword, "HJKM", Utf8Password, "HJKN", false},
      {"Windows-1252 bytes of another Password", AnsiPassword, "HJKM", "P\u00E4ssw\u00F6rd \u20AC!", "HJKM", false},
      {"a character with no Windows-1252 byte", "P\xE4ssw\xF6rd ??", "HJKM", "P\u00E4ssw\u00F6rd \u65E5", "HJKM",
       false},
      {"an ASCII Password is not tried again", "Password 1", "HJKM", "Password 2", "HJKM", false},
      {"the bytes typed are Windows-1252 already", AnsiPassword, "HJKM", AnsiPassword, "HJKM", true},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string armored = test::SealedByTheCore(Text, c.sealedPassword, c.sealedPassCode);
    test::MemoryDialog dialog;
    dialog.Type(ID_PASSWORD, c.typedPassword);
    dialog.Type(ID_PASSCODE, c.typedPassCode);
    dialog.Type(ID_ENCRYPTED_TEXT, armored);
    // Made after the sealing and typing, so that their allocations stay out of the count below.
    test::HeapRecorder heap;
    const CommandResult result = RunDecryptCommand(dialog);
    EXPECT_EQ(result, c.opens ? CommandResult::Done : CommandResult::Altered);
    EXPECT_EQ(dialog.Text(ID_PLAIN_TEXT), c.opens ? Text : AlteredMessage);
    EXPECT_EQ(dialog.Changes(ID_PLAIN_TEXT), 1);
    EXPECT_EQ(dialog.TotalChanges(), 1);
    EXPECT_EQ(dialog.Text(ID_PASSWORD), c.typedPassword) << "the box keeps what was typed";
    // The same count is expected for blocks that open at once, at the second try or not at all.
    EXPECT_EQ(heap.Allocations().size(), 5u + 1u + BlockTableRows) << "the second try allocates nothing";
    EXPECT_TRUE(heap.EverythingReleased());
    EXPECT_TRUE(heap.EveryWipedReleaseHoldsOnlyF());
  }
}

// The typed Password has characters beyond ASCII, so a second try would be possible; the length
// alone must end the command, with one message written.
TEST_F(Windows1252Credentials, ATooShortBlockIsNotTriedAgain) {
  test::MemoryDialog dialog;
  dialog.Type(ID_PASSWORD, Utf8Password);
  dialog.Type(ID_ENCRYPTED_TEXT, "AbCdEfGh");
  EXPECT_EQ(RunDecryptCommand(dialog), CommandResult::TooShort);
  EXPECT_EQ(dialog.Text(ID_PLAIN_TEXT), "\r\n\r\n\tThe Encrypted-Text is too short.");
  EXPECT_EQ(dialog.TotalChanges(), 1);
}

}  // namespace
}  // namespace tessarine
