// What tessarine.exe's boxes copy, as another program sees the clipboard: a copy of
// the Text-to-Encrypt box carries the formats that keep it from monitors, clipboard
// history and the cloud clipboard, is gone 30 seconds after the copy, is left alone
// when another program has copied meanwhile, and ends with the dialog. A copy of the
// armored block is an ordinary one that stays. A password box copies nothing.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "resources/control_ids.h"
#include "tests/windows/driven_dialog.h"

namespace tessarine::windows_test {

namespace {

// What one look at the clipboard found. The two DWORDs start at 1 because a private copy must
// carry 0: a value that was never read then cannot pass for the expected one.
struct Clipboard {
  bool hasText = false;
  std::wstring text;
  bool excludedFromMonitors = false;
  bool historyFormat = false;
  DWORD history = 1;
  bool cloudFormat = false;
  DWORD cloud = 1;
};

// The first DWORD of a format's data, or 1 when the format is absent or cannot be locked. The
// clipboard must be open, and it keeps ownership of the block, so the block is unlocked but not
// freed.
DWORD DwordOf(UINT format) {
  DWORD value = 1;
  if (HANDLE block = GetClipboardData(format)) {
    if (const void* at = GlobalLock(block)) {
      value = *static_cast<const DWORD*>(at);
      GlobalUnlock(block);
    }
  }
  return value;
}

Clipboard ReadClipboard() {
  Clipboard seen;
  // Another program may be holding the clipboard open, so this tries up to 50 times, 20 ms apart,
  // for about a second in all.
  for (int attempt = 0; attempt < 50 && !OpenClipboard(nullptr); ++attempt) Sleep(20);
  const UINT exclude = RegisterClipboardFormatW(L"ExcludeClipboardContentFromMonitorProcessing");
  const UINT history = RegisterClipboardFormatW(L"CanIncludeInClipboardHistory");
  const UINT cloud = RegisterClipboardFormatW(L"CanUploadToCloudClipboard");
  seen.excludedFromMonitors = IsClipboardFormatAvailable(exclude) != 0;
  seen.historyFormat = IsClipboardFormatAvailable(history) != 0;
  seen.history = DwordOf(history);
  seen.cloudFormat = IsClipboardFormatAvailable(cloud) != 0;
  seen.cloud = DwordOf(cloud);
  if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* at = static_cast<const wchar_t*>(GlobalLock(block))) {
      seen.hasText = true;
      // Copied while the block is locked; the pointer must not be used after the unlock.
      seen.text = at;
      GlobalUnlock(block);
    }
  }
  CloseClipboard();
  return seen;
}

void PutOnClipboard(const std::wstring& text) {
  for (int attempt = 0; attempt < 50 && !OpenClipboard(nullptr); ++attempt) Sleep(20);
  EmptyClipboard();
  // Clipboard data has to be in movable global memory, and CF_UNICODETEXT ends with a NUL, hence
  // the one extra character.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  auto* at = static_cast<wchar_t*>(GlobalLock(block));
  std::wmemcpy(at, text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  // On success the system owns the block from here on, so it is not freed.
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
}

// Runs the real program against a clipboard whose content is known: "before" is put there first,
// so a test can tell that a copy did not happen.
class Copying : public ::testing::Test {
 protected:
  void SetUp() override {
    PutOnClipboard(L"before");
    ASSERT_TRUE(program_.Start()) << "no dialog from " << ProgramPath();
  }

  // Selects all of a box's text and copies it, as Ctrl+C does.
  void CopyAll(int controlId, const std::string& text) {
    program_.Type(controlId, text);
    program_.SendTo(controlId, EM_SETSEL, 0, -1);
    program_.SendTo(controlId, WM_COPY, 0, 0);
  }

  DrivenDialog program_;
};

TEST_F(Copying, ACopyOfTheTextIsKeptPrivateAndIsGoneAfterThirtySeconds) {
  CopyAll(ID_PLAIN_TEXT, "Meet at the north gate.\r\nNine o'clock.");
  const DWORD copied = GetTickCount();
  const Clipboard now = ReadClipboard();
  ASSERT_TRUE(now.hasText);
  EXPECT_EQ(now.text, L"Meet at the north gate.\r\nNine o'clock.");
  EXPECT_TRUE(now.excludedFromMonitors);
  EXPECT_TRUE(now.historyFormat);
  EXPECT_EQ(now.history, 0u);
  EXPECT_TRUE(now.cloudFormat);
  EXPECT_EQ(now.cloud, 0u);

  // Both waits are measured from the copy, so time spent reading the clipboard does not add up: if
  // 40 ms have passed, this sleeps 24960 ms. The checks at 25 s and 31 s lie on either side of the
  // 30-second limit.
  Sleep(25000 - (GetTickCount() - copied));
  EXPECT_TRUE(ReadClipboard().hasText) << "still there 25 s after the copy";
  Sleep(31000 - (GetTickCount() - copied));
  EXPECT_FALSE(ReadClipboard().hasText) << "gone 31 s after the copy";
  // The program must still be running, which shows that the copy went by time and not because the
  // process ended.
  EXPECT_TRUE(program_.Running());
}

TEST_F(Copying, AnotherProgramsCopyIsLeftAlone) {
  CopyAll(ID_PLAIN_TEXT, "ours");
  ASSERT_EQ(ReadClipboard().text, L"ours");
  PutOnClipboard(L"someone else's");
  // Outlasts the limit of the program's own copy, so a clearing that ignored the newer content
  // would show up here.
  Sleep(31000);
  const Clipboard later = ReadClipboard();
  EXPECT_TRUE(later.hasText);
  EXPECT_EQ(later.text, L"someone else's");
}

TEST_F(Copying, ClosingTheDialogEndsTheCopyAndThePasswordBoxCopiesNothing) {
  program_.SendTo(ID_PASSWORD, EM_SETSEL, 0, -1);
  program_.SendTo(ID_PASSWORD, WM_COPY, 0, 0);
  // The text from SetUp must have survived the copy command sent to the password box.
  EXPECT_EQ(ReadClipboard().text, L"before");
  CopyAll(ID_PLAIN_TEXT, "until the dialog closes");
  EXPECT_EQ(ReadClipboard().text, L"until the dialog closes");
  // Returns once the process has ended, so the next read sees what the closing dialog left behind.
  EXPECT_EQ(program_.CloseAndWait(), 0);
  EXPECT_FALSE(ReadClipboard().hasText);
}

TEST_F(Copying, ACopyOfTheArmoredBlockIsAnOrdinaryCopyThatStays) {
  CopyAll(ID_ENCRYPTED_TEXT, "-----\r\nthe block\r\n");
  const Clipboard now = ReadClipboard();
  EXPECT_EQ(now.text, L"-----\r\nthe block\r\n");
  EXPECT_FALSE(now.excludedFromMonitors);
  EXPECT_FALSE(now.historyFormat);
  EXPECT_FALSE(now.cloudFormat);
  // Waits past the limit with the dialog open and closes it afterwards, so that each of the two
  // ways a private copy ends is tried on this one.
  Sleep(31000);
  EXPECT_EQ(ReadClipboard().text, L"-----\r\nthe block\r\n") << "31 s after the copy";
  EXPECT_EQ(program_.CloseAndWait(), 0);
  EXPECT_EQ(ReadClipboard().text, L"-----\r\nthe block\r\n") << "after the dialog closed";
}

}  // namespace

}  // namespace tessarine::windows_test
