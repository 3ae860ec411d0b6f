// Characters beyond ASCII in the Windows program, typed and read through the wide
// window messages as a Unicode keyboard or the clipboard delivers them. The blocks
// are sealed and opened on the other side by the core itself, on an in-memory
// dialog that holds the format's UTF-8 bytes.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "app/commands.h"
#include "armor/armored_text.h"
#include "resources/control_ids.h"
#include "tests/support/core_seal.h"
#include "tests/support/memory_dialog.h"
#include "tests/windows/dialog_resource.h"
#include "tests/windows/driven_dialog.h"

namespace tessarine::windows_test {

namespace {

const std::string AlteredMessage =
    "\r\n\r\n\tThe Encrypted-Text has been altered or\r\n\tPassword or PassCode is incorrect and\r\n\tshould not be "
    "trusted.";

// Latin-1 letters, the euro sign and a dash of Windows-1252, CJK and an emoji beyond
// the Basic Multilingual Plane, on lines with CR LF.
const std::string ManyScripts =
    "Gr\u00FC\u00DFe, caf\u00E9 \u2013 5 \u20AC na\u00EFve \u65E5\u672C\r\nan emoji: \U0001F642 and \U0001F44D\U0001F3FD"
    "\r\n";

// The bytes that the core opens from an armored text, or its message.
std::string OpenedByTheCore(const std::string& armored) {
  test::MemoryDialog dialog;
  dialog.Type(ID_ENCRYPTED_TEXT, armored);
  RunDecryptCommand(dialog);
  return dialog.Text(ID_PLAIN_TEXT);
}

// The text that Windows itself reads from bytes of its code page 1252.
std::wstring WideFromWindows1252(const std::string& bytes) {
  const int length = MultiByteToWideChar(1252, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(1252, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), length);
  return wide;
}

TEST(ProgramManifest, MakesUtf8TheCodePageAndSwitchesNoVisualStyle) {
  ProgramResources resources;
  ASSERT_TRUE(resources.Loaded()) << ProgramPath();
  std::uint32_t size = 0;
  const std::uint8_t* bytes = resources.Find(RT_MANIFEST, 1, &size);
  ASSERT_NE(bytes, nullptr) << "no manifest resource 1";
  const std::string manifest(reinterpret_cast<const char*>(bytes), size);
  EXPECT_NE(manifest.find(">UTF-8</activeCodePage>"), std::string::npos) << manifest;
  EXPECT_EQ(manifest.find("Common-Controls"), std::string::npos) << manifest;
}

class WideText : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(program_.Start()) << "no dialog from " << ProgramPath(); }

  DrivenDialog program_;
};

TEST_F(WideText, TypedBeyondAsciiSealsAsUtf8AndOpensBackToTheSameCharacters) {
  program_.TypeWide(ID_PLAIN_TEXT, WideFromUtf8(ManyScripts));
  program_.Click(ID_ENCRYPT_BUTTON);
  const std::string armored = program_.Text(ID_ENCRYPTED_TEXT);
  ASSERT_EQ(armored.rfind(ArmorRuleLine, 0), 0u) << armored;
  EXPECT_EQ(OpenedByTheCore(armored), ManyScripts);

  program_.TypeWide(ID_PLAIN_TEXT, L"");
  program_.Click(ID_DECRYPT_BUTTON);
  EXPECT_EQ(program_.TextWide(ID_PLAIN_TEXT), WideFromUtf8(ManyScripts));
}

TEST_F(WideText, ABlockOfUtf8FromElsewhereOpensToTheSameCharacters) {
  program_.Type(ID_ENCRYPTED_TEXT, test::SealedByTheCore(ManyScripts, TESSARINE_SAMPLE_PASSWORD, TESSARINE_SAMPLE_PASSCODE));
  program_.Click(ID_DECRYPT_BUTTON);
  EXPECT_EQ(Utf8FromWide(program_.TextWide(ID_PLAIN_TEXT)), ManyScripts);
}

TEST_F(WideText, AWindows1252BlockOpensWithEveryCharacter) {
  std::string ansi;
  for (int byte = 0x20; byte < 0x100; ++byte) {
    if (byte != 0x7F) ansi += static_cast<char>(byte);
    if (byte % 32 == 31) ansi += "\r\n";
  }
  program_.Type(ID_ENCRYPTED_TEXT, test::SealedByTheCore(ansi, TESSARINE_SAMPLE_PASSWORD, TESSARINE_SAMPLE_PASSCODE));
  program_.Click(ID_DECRYPT_BUTTON);
  const std::wstring expected = WideFromWindows1252(ansi);
  ASSERT_EQ(expected.size(), ansi.size());
  EXPECT_EQ(program_.TextWide(ID_PLAIN_TEXT), expected);
}

// An 8-bit Windows seals the Windows-1252 bytes of the credentials, the earlier
// builds sealed their UTF-8: both open with the letters typed, composed or as a
// letter and U+0308, through NormalizeString. The bytes are written by hand.
TEST_F(WideText, BlocksOfEitherReadingOpenWithTheLettersTypedComposedOrDecomposed) {
  const std::string text = "sealed on a Windows of the 8-bit code page: \xE9t\xE9";
  const std::string eightBit = test::SealedUnderBytes(text, "P\xE4ssw\xF6rd \x80\x85", "\xE4\xF6\xFC\xDF");
  const std::string earlier =
      test::SealedUnderBytes("sealed as UTF-8", "P\u00E4ssw\u00F6rd \u20AC\u2026", "\u00E912");
  const struct {
    const char* what;
    const std::string& armored;
    std::wstring password;
    std::wstring passCode;
    std::wstring shown;
  } cases[] = {
      {"8-bit Windows, composed", eightBit, L"P\u00E4ssw\u00F6rd \u20AC\u2026", L"\u00E4\u00F6\u00FC\u00DF",
       WideFromWindows1252(text)},
      {"8-bit Windows, decomposed", eightBit, L"Pa\u0308sswo\u0308rd \u20AC\u2026", L"a\u0308o\u0308u\u0308\u00DF",
       WideFromWindows1252(text)},
      {"earlier build, composed", earlier, L"P\u00E4ssw\u00F6rd \u20AC\u2026", L"\u00E912", L"sealed as UTF-8"},
      {"earlier build, decomposed", earlier, L"Pa\u0308sswo\u0308rd \u20AC\u2026", L"e\u030112",
       L"sealed as UTF-8"},
      {"another Password", eightBit, L"P\u00E4ssw\u00F6rd \u20AC!", L"\u00E4\u00F6\u00FC\u00DF",
       WideFromUtf8(AlteredMessage)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    program_.Type(ID_ENCRYPTED_TEXT, c.armored);
    program_.TypeWide(ID_PASSWORD, c.password);
    program_.TypeWide(ID_PASSCODE, c.passCode);
    program_.Click(ID_DECRYPT_BUTTON);
    EXPECT_EQ(program_.TextWide(ID_PLAIN_TEXT), c.shown);
  }
}

TEST_F(WideText, FiveThousandTwoByteCharactersSealAndOneMoreByteIsRefusedWithItsCount) {
  const std::wstring longest(5000, L'\u00E9');
  program_.TypeWide(ID_PLAIN_TEXT, longest);
  program_.Click(ID_ENCRYPT_BUTTON);
  const std::string armored = program_.Text(ID_ENCRYPTED_TEXT);
  ASSERT_EQ(armored.rfind(ArmorRuleLine, 0), 0u) << armored.substr(0, 200);
  EXPECT_EQ(OpenedByTheCore(armored), Utf8FromWide(longest));

  program_.TypeWide(ID_PLAIN_TEXT, longest + L"a");
  program_.Click(ID_ENCRYPT_BUTTON);
  EXPECT_EQ(program_.Text(ID_ENCRYPTED_TEXT),
            "\r\n\tText-to-Encrypt contains 10001 bytes (5001 characters).\r\n\r\n\tText-to-Encrypt must be between 1 "
            "and 10000 bytes.\r\n");
}

}  // namespace

}  // namespace tessarine::windows_test
