// The credentials are what the user typed: brought to NFC, then sealed as their
// Windows-1252 bytes where every character has one (as an 8-bit Windows seals them)
// and as UTF-8 otherwise; Decrypt also tries the UTF-8 bytes that earlier builds
// sealed Latin credentials as. The Windows-1252 bytes here are written by hand.
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "app/commands.h"
#include "envelope/block_table.h"
#include "resources/control_ids.h"
#include "tests/support/core_seal.h"
#include "tests/support/heap_recorder.h"
#include "tests/support/latin_credentials.h"
#include "tests/support/memory_dialog.h"

namespace tessarine {
namespace {

const std::string AlteredMessage =
    "\r\n\r\n\tThe Encrypted-Text has been altered or\r\n\tPassword or PassCode is incorrect and\r\n\tshould not be "
    "trusted.";
const std::string Text = "Gr\u00FC\u00DFe aus K\u00F6ln";

using test::KolnerComposed;
using test::KolnerDecomposed;
using test::KolnerWindows1252;
using test::UmlautsComposed;
using test::UmlautsDecomposed;
using test::UmlautsWindows1252;

// "Pässwörd €…" (11 characters, 15 bytes of UTF-8) and "é12" (4 bytes of UTF-8), as
// earlier builds sealed them.
const std::string PasswordUtf8 = "P\u00E4ssw\u00F6rd \u20AC\u2026";
const std::string PasswordWindows1252 = "P\xE4ssw\xF6rd \x80\x85";
const std::string ShortPassCodeUtf8 = "\u00E912";

// "日本語の鍵": no Windows-1252 byte, so UTF-8 in both readings.
const std::string CjkPassword = "\u65E5\u672C\u8A9E\u306E\u9375";

class CredentialReadings : public ::testing::Test {};

struct OpenCase {
  const char* what;
  std::string sealedPassword;  // the bytes the block was sealed under
  std::string sealedPassCode;
  std::string typedPassword;
  std::string typedPassCode;
  bool opens;
};

TEST_F(CredentialReadings, BlocksOfEveryEarlierSealerOpenAsTypedWithTheResultBoxChangedOnceAndEverythingWiped) {
  const OpenCase cases[] = {
      {"8-bit Windows, typed composed", KolnerWindows1252, UmlautsWindows1252, KolnerComposed, UmlautsComposed, true},
      {"8-bit Windows, typed decomposed", KolnerWindows1252, UmlautsWindows1252, KolnerDecomposed, UmlautsDecomposed,
       true},
      {"8-bit Windows, one of each", KolnerWindows1252, UmlautsWindows1252, KolnerDecomposed, UmlautsComposed, true},
      {"8-bit Windows, the euro sign and the ellipsis", PasswordWindows1252, "HJKM", PasswordUtf8, "HJKM", true},
      {"8-bit Windows, typed in its own code page", KolnerWindows1252, UmlautsWindows1252, KolnerWindows1252,
       UmlautsWindows1252, true},
      {"8-bit Windows, one letter typed wrong", KolnerWindows1252, UmlautsWindows1252, "K\u00F6lner-Dom-Gr\u00FC\u00DFe-abd",
       UmlautsComposed, false},
      {"earlier build, UTF-8 Password", PasswordUtf8, "HJKM", PasswordUtf8, "HJKM", true},
      {"earlier build, a 3-letter PassCode of 4 bytes", PasswordUtf8, ShortPassCodeUtf8, PasswordUtf8,
       ShortPassCodeUtf8, true},
      {"earlier build, typed decomposed", PasswordUtf8, ShortPassCodeUtf8, "Pa\u0308sswo\u0308rd \u20AC\u2026",
       "e\u030112", true},
      {"earlier build, the other PassCode", PasswordUtf8, ShortPassCodeUtf8, PasswordUtf8, "\u00E913", false},
      {"UTF-8 Password beside a Windows-1252 PassCode", CjkPassword, UmlautsWindows1252, CjkPassword,
       UmlautsDecomposed, true},
      {"an ASCII Password is not tried again", "Password 1", "HJKM", "Password 2", "HJKM", false},
      {"a sealer of the decomposed bytes as typed, typed decomposed: the last try", "Pa\u0308sswo\u0308rd", "HJKM",
       "Pa\u0308sswo\u0308rd", "HJKM", true},
      {"a sealer of the decomposed bytes as typed, typed composed", "Pa\u0308sswo\u0308rd", "HJKM",
       "P\u00E4ssw\u00F6rd", "HJKM", false},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string armored = test::SealedUnderBytes(Text, c.sealedPassword, c.sealedPassCode);
    test::MemoryDialog dialog;
    dialog.Type(ID_PASSWORD, c.typedPassword);
    dialog.Type(ID_PASSCODE, c.typedPassCode);
    dialog.Type(ID_ENCRYPTED_TEXT, armored);
    test::HeapRecorder heap;
    const CommandResult result = RunDecryptCommand(dialog);
    EXPECT_EQ(result, c.opens ? CommandResult::Done : CommandResult::Altered);
    EXPECT_EQ(dialog.Text(ID_PLAIN_TEXT), c.opens ? Text : AlteredMessage);
    EXPECT_EQ(dialog.Changes(ID_PLAIN_TEXT), 1);
    EXPECT_EQ(dialog.TotalChanges(), 1);
    EXPECT_EQ(dialog.Text(ID_PASSWORD), c.typedPassword) << "the box keeps what was typed";
    EXPECT_EQ(heap.Allocations().size(), 5u + 1u + BlockTableRows + 1u)
        << "the paste's copy; the second try allocates nothing";
    EXPECT_TRUE(heap.EverythingReleased());
    EXPECT_TRUE(heap.EveryWipedReleaseHoldsOnlyF());
  }
}

// Blocks that the earlier tessarine-cli sealed (tests/vectors/format/earlier-sealers):
// one under the Windows-1252 bytes an 8-bit Windows seals, one under UTF-8.
TEST_F(CredentialReadings, BlocksSealedByTheEarlierBuildOpenTypedAsTheUserTypes) {
  struct FixtureCase {
    const char* file;
    std::string password;
    std::string passCode;
    std::string opened;  // the command's bytes; a front end shows Windows-1252 as UTF-8
  };
  const std::string textWindows1252 = "Gr\xFC\xDF" "e aus K\xF6ln";
  const FixtureCase cases[] = {
      {"windows-1252-credentials.txt", KolnerComposed, UmlautsComposed, textWindows1252},
      {"windows-1252-credentials.txt", KolnerDecomposed, UmlautsDecomposed, textWindows1252},
      {"utf8-credentials.txt", PasswordUtf8, ShortPassCodeUtf8, Text},
      {"utf8-credentials.txt", "Pa\u0308sswo\u0308rd \u20AC\u2026", "e\u030112", Text},
  };
  for (const FixtureCase& c : cases) {
    SCOPED_TRACE(c.file);
    std::ifstream file(std::string(TESSARINE_VECTORS_DIR) + "/format/earlier-sealers/" + c.file, std::ios::binary);
    ASSERT_TRUE(file.good());
    const std::string armored((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    test::MemoryDialog dialog;
    dialog.Type(ID_PASSWORD, c.password);
    dialog.Type(ID_PASSCODE, c.passCode);
    dialog.Type(ID_ENCRYPTED_TEXT, armored);
    EXPECT_EQ(RunDecryptCommand(dialog), CommandResult::Done);
    EXPECT_EQ(dialog.Text(ID_PLAIN_TEXT), c.opened);
  }
}

TEST_F(CredentialReadings, EncryptSealsLatinLettersAsTheirWindows1252BytesAndAnythingElseAsUtf8) {
  struct SealCase {
    const char* what;
    std::string typedPassword;
    std::string typedPassCode;
    std::string password;  // the bytes the block must open under
    std::string passCode;
  };
  const SealCase cases[] = {
      {"Latin, composed", KolnerComposed, UmlautsComposed, KolnerWindows1252, UmlautsWindows1252},
      {"Latin, decomposed", KolnerDecomposed, UmlautsDecomposed, KolnerWindows1252, UmlautsWindows1252},
      {"CJK Password", CjkPassword, "1234", CjkPassword, "1234"},
  };
  for (const SealCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string armored = test::SealedByTheCore(Text, c.typedPassword, c.typedPassCode);
    // Typed bytes that are not UTF-8 are taken as they are, so the Latin ones open
    // under exactly the expected bytes and under nothing else.
    test::MemoryDialog dialog;
    dialog.Type(ID_PASSWORD, c.password);
    dialog.Type(ID_PASSCODE, c.passCode);
    dialog.Type(ID_ENCRYPTED_TEXT, armored);
    EXPECT_EQ(RunDecryptCommand(dialog), CommandResult::Done);
    EXPECT_EQ(dialog.Text(ID_PLAIN_TEXT), Text);
  }
}

TEST_F(CredentialReadings, ATooShortBlockIsNotTriedAgain) {
  test::MemoryDialog dialog;
  dialog.Type(ID_PASSWORD, PasswordUtf8);
  dialog.Type(ID_ENCRYPTED_TEXT, "AbCdEfGh");
  EXPECT_EQ(RunDecryptCommand(dialog), CommandResult::TooShort);
  EXPECT_EQ(dialog.Text(ID_PLAIN_TEXT), "\r\n\r\n\tThe Encrypted-Text is too short.");
  EXPECT_EQ(dialog.TotalChanges(), 1);
}

}  // namespace
}  // namespace tessarine
