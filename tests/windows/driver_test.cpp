// The Windows program as its user meets it: tessarine.exe runs under Wine and this
// driver works its dialog through window messages from a process of its own.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/input_checks.h"
#include "armor/armored_text.h"
#include "platform/win32/control_styles.h"
#include "resources/dialog_template.h"
#include "tests/support/conversations.h"
#include "tests/support/damaged_pastes.h"
#include "tests/windows/dialog_resource.h"
#include "tests/windows/driven_dialog.h"

namespace tessarine::windows_test {

namespace {

constexpr int EditBoxIds[] = {ID_PASSWORD, ID_PASSCODE, ID_PLAIN_TEXT, ID_ENCRYPTED_TEXT};

std::string CheckMessage(const char* format, unsigned length) {
  char message[CheckMessageBufferSize];
  std::snprintf(message, sizeof(message), format, length);
  return message;
}

// A text with line breaks, a tab and a line longer than the box is wide.
std::string MultiLineText() {
  return "Meet at the north gate.\r\n\tBring the second key.\r\n\r\n" + std::string(150, 'w') +
         "\r\nLast line, no break after it";
}

std::string LongestText() {
  std::string text;
  while (text.size() + 10 <= PlainTextMaximum) text += "abcdefgh\r\n";
  text.resize(PlainTextMaximum, 'z');
  return text;
}

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }
bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A control's rectangle in its dialog's client coordinates.
RECT ClientRectOf(HWND dialog, HWND control) {
  RECT rect = {};
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

::testing::AssertionResult SameRect(const RECT& expected, const RECT& actual) {
  if (EqualRect(&expected, &actual)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected (" << expected.left << ", " << expected.top << ", "
                                       << expected.right << ", " << expected.bottom << "), got (" << actual.left << ", "
                                       << actual.top << ", " << actual.right << ", " << actual.bottom << ")";
}

class RunningProgram : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(program_.Start()) << "no dialog from " << ProgramPath(); }

  std::vector<std::string> AllTexts() {
    std::vector<std::string> texts;
    for (const auto& control : DialogControls) texts.push_back(program_.Text(control.id));
    return texts;
  }

  DrivenDialog program_;
};

TEST_F(RunningProgram, SampleCredentialsSealATypedTextAndOpenItAgain) {
  const std::string text = MultiLineText();
  program_.Type(ID_PLAIN_TEXT, text);
  program_.Click(ID_ENCRYPT_BUTTON);

  const std::string armored = program_.Text(ID_ENCRYPTED_TEXT);
  EXPECT_TRUE(StartsWith(armored, ArmorRuleLine)) << armored;
  EXPECT_TRUE(EndsWith(armored, std::string(ArmorTrailer) + ArmorNameLine)) << armored;
  EXPECT_EQ(armored.find("north"), std::string::npos);
  EXPECT_EQ(program_.Text(ID_PLAIN_TEXT), text);
  EXPECT_EQ(program_.Text(ID_PASSWORD), TESSARINE_SAMPLE_PASSWORD);
  EXPECT_EQ(program_.Text(ID_PASSCODE), TESSARINE_SAMPLE_PASSCODE);

  program_.Type(ID_PLAIN_TEXT, "");
  program_.Click(ID_DECRYPT_BUTTON);
  EXPECT_EQ(program_.Text(ID_PLAIN_TEXT), text);
  EXPECT_EQ(program_.Text(ID_ENCRYPTED_TEXT), armored);

  program_.Click(ID_ENCRYPT_BUTTON);
  EXPECT_NE(program_.Text(ID_ENCRYPTED_TEXT), armored) << "a second seal draws fresh random values";
}

TEST_F(RunningProgram, TheLongestTextSealsAndOpensWhole) {
  const std::string text = LongestText();
  program_.Type(ID_PLAIN_TEXT, text);
  program_.Click(ID_ENCRYPT_BUTTON);
  ASSERT_TRUE(StartsWith(program_.Text(ID_ENCRYPTED_TEXT), ArmorRuleLine));

  program_.Type(ID_PLAIN_TEXT, "");
  program_.Click(ID_DECRYPT_BUTTON);
  EXPECT_EQ(program_.Text(ID_PLAIN_TEXT), text);
}

TEST_F(RunningProgram, AWrongPassCodeShowsTheAlteredMessageOnly) {
  program_.Type(ID_PLAIN_TEXT, "secret");
  program_.Click(ID_ENCRYPT_BUTTON);
  program_.Type(ID_PASSCODE, "HJKN");
  program_.Click(ID_DECRYPT_BUTTON);
  EXPECT_EQ(program_.Text(ID_PLAIN_TEXT),
            "\r\n\r\n\tThe Encrypted-Text has been altered or\r\n\tPassword or PassCode is incorrect and\r\n\tshould "
            "not be trusted.");
}

TEST_F(RunningProgram, ABlockDamagedOnItsWayOpensAsItArrived) {
  const std::string text = MultiLineText();
  program_.Type(ID_PLAIN_TEXT, text);
  program_.Click(ID_ENCRYPT_BUTTON);
  const std::string armored = program_.Text(ID_ENCRYPTED_TEXT);
  ASSERT_TRUE(StartsWith(armored, ArmorRuleLine)) << armored;
  for (const test::DamagedPaste& damaged : test::SomeDamagedPastes(armored)) {
    // Pasted as characters: the driver's own 8-bit code page would change a no-break
    // space on its way.
    program_.TypeWide(ID_ENCRYPTED_TEXT, WideFromUtf8(damaged.paste));
    program_.Type(ID_PLAIN_TEXT, "");
    program_.Click(ID_DECRYPT_BUTTON);
    EXPECT_EQ(program_.Text(ID_PLAIN_TEXT), text) << damaged.what;
  }
}

// A paste of a conversation opens the reply, or its message says why not, in the
// upper box as the dialog shows every message; a thread longer than the box's limit
// is refused by that limit.
TEST_F(RunningProgram, AConversationOpensTheReplyOrSaysWhyNotNeverAnotherBlock) {
  const auto seal = [this](const std::string& text, const std::string& password, const std::string& passCode) {
    program_.Type(ID_PASSWORD, password);
    program_.Type(ID_PASSCODE, passCode);
    program_.Type(ID_PLAIN_TEXT, text);
    program_.Click(ID_ENCRYPT_BUTTON);
    program_.Type(ID_PASSWORD, TESSARINE_SAMPLE_PASSWORD);
    program_.Type(ID_PASSCODE, TESSARINE_SAMPLE_PASSCODE);
    return program_.Text(ID_ENCRYPTED_TEXT);
  };
  for (const test::Conversation& c : test::Conversations(seal)) {
    SCOPED_TRACE(c.what);
    program_.TypeWide(ID_ENCRYPTED_TEXT, WideFromUtf8(c.paste));
    program_.Type(ID_PLAIN_TEXT, "a draft");
    program_.Click(ID_DECRYPT_BUTTON);
    const std::string shown = program_.Text(ID_PLAIN_TEXT);
    if (c.outcome == test::ConversationOutcome::Opens) {
      EXPECT_EQ(shown, c.opens);
    } else if (c.outcome == test::ConversationOutcome::SeveralBlocks) {
      EXPECT_EQ(shown, "\r\n\tEncrypted-Text holds 2 armored texts.\r\n\r\n\tPaste just the one to decrypt.\r\n");
    }
    for (const std::string& other : c.others) {
      EXPECT_NE(shown, other);
    }
  }
  const std::string thread = std::string(30000, 'x') + "\r\n" + test::Conversations(seal)[0].paste;
  program_.Type(ID_ENCRYPTED_TEXT, thread);
  program_.Click(ID_DECRYPT_BUTTON);
  EXPECT_EQ(program_.Text(ID_PLAIN_TEXT),
            CheckMessage(CheckEncryptedTextFormat, static_cast<unsigned>(thread.size())));
}

TEST_F(RunningProgram, EveryCheckMessageReplacesTheResultBoxAndNothingElse) {
  struct Case {
    const char* name;
    int button;
    std::string plain;
    std::string encrypted;
    std::string password;
    std::string passCode;
    int resultBox;
    const char* format;
    unsigned length;
  };
  const std::string password = TESSARINE_SAMPLE_PASSWORD;
  const std::string passCode = TESSARINE_SAMPLE_PASSCODE;
  const Case cases[] = {
      {"empty text", ID_ENCRYPT_BUTTON, "", "old", password, passCode, ID_ENCRYPTED_TEXT, CheckPlainTextFormat, 0},
      {"text of 10001", ID_ENCRYPT_BUTTON, std::string(10001, 't'), "old", password, passCode, ID_ENCRYPTED_TEXT,
       CheckPlainTextFormat, 10001},
      {"Password of 7", ID_ENCRYPT_BUTTON, "text", "old", "1234567", passCode, ID_ENCRYPTED_TEXT, CheckPasswordFormat,
       7},
      {"Password of 23", ID_ENCRYPT_BUTTON, "text", "old", std::string(23, 'p'), passCode, ID_ENCRYPTED_TEXT,
       CheckPasswordFormat, 23},
      {"PassCode of 3", ID_ENCRYPT_BUTTON, "text", "old", password, "HJK", ID_ENCRYPTED_TEXT, CheckPassCodeFormat, 3},
      {"PassCode of 5", ID_ENCRYPT_BUTTON, "text", "old", password, "HJKMN", ID_ENCRYPTED_TEXT, CheckPassCodeFormat, 5},
      {"empty Encrypted-Text", ID_DECRYPT_BUTTON, "old", "", password, passCode, ID_PLAIN_TEXT,
       CheckEncryptedTextFormat, 0},
      {"Encrypted-Text of 30001", ID_DECRYPT_BUTTON, "old", std::string(30001, 'e'), password, passCode, ID_PLAIN_TEXT,
       CheckEncryptedTextFormat, 30001},
      {"Password of 7 on Decrypt", ID_DECRYPT_BUTTON, "old", "block", "1234567", passCode, ID_PLAIN_TEXT,
       CheckPasswordFormat, 7},
      {"PassCode of 5 on Decrypt", ID_DECRYPT_BUTTON, "old", "block", password, "HJKMN", ID_PLAIN_TEXT,
       CheckPassCodeFormat, 5},
  };
  for (const Case& check : cases) {
    SCOPED_TRACE(check.name);
    program_.Type(ID_PLAIN_TEXT, check.plain);
    program_.Type(ID_ENCRYPTED_TEXT, check.encrypted);
    program_.Type(ID_PASSWORD, check.password);
    program_.Type(ID_PASSCODE, check.passCode);
    program_.Click(check.button);

    EXPECT_EQ(program_.Text(check.resultBox), CheckMessage(check.format, check.length));
    EXPECT_EQ(program_.Text(ID_PASSWORD), check.password);
    EXPECT_EQ(program_.Text(ID_PASSCODE), check.passCode);
    if (check.resultBox == ID_ENCRYPTED_TEXT) {
      EXPECT_EQ(program_.Text(ID_PLAIN_TEXT), check.plain);
    } else {
      EXPECT_EQ(program_.Text(ID_ENCRYPTED_TEXT), check.encrypted);
    }
  }
}

// What the box held before a command comes back with one EM_UNDO, byte for byte,
// whichever result replaced it; the result itself is shown from its first line.
TEST_F(RunningProgram, OneUndoBringsBackWhatACommandReplaced) {
  program_.Type(ID_PLAIN_TEXT, "to be sealed");
  program_.Click(ID_ENCRYPT_BUTTON);
  const std::string armored = program_.Text(ID_ENCRYPTED_TEXT);
  ASSERT_TRUE(StartsWith(armored, ArmorRuleLine)) << armored;

  const struct {
    const char* name;
    int button;
    std::string plain, encrypted, passCode;
    int resultBox;
    std::string result;  // empty: an armored text
  } cases[] = {
      {"a check message over a typed letter", ID_DECRYPT_BUTTON, "Dear Ann,\r\n\tsee you at noon.", "",
       TESSARINE_SAMPLE_PASSCODE, ID_PLAIN_TEXT, CheckMessage(CheckEncryptedTextFormat, 0)},
      {"a short PassCode's message over a pasted block", ID_ENCRYPT_BUTTON, "text", "pasted\r\nblock", "HJK",
       ID_ENCRYPTED_TEXT, CheckMessage(CheckPassCodeFormat, 3)},
      {"a Decrypt result", ID_DECRYPT_BUTTON, "typed before\r\n", armored, TESSARINE_SAMPLE_PASSCODE, ID_PLAIN_TEXT,
       "to be sealed"},
      {"an Encrypt result over a long text", ID_ENCRYPT_BUTTON, MultiLineText(), LongestText(),
       TESSARINE_SAMPLE_PASSCODE, ID_ENCRYPTED_TEXT, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    program_.Type(ID_PLAIN_TEXT, c.plain);
    program_.Type(ID_ENCRYPTED_TEXT, c.encrypted);
    program_.Type(ID_PASSCODE, c.passCode);
    const std::string before = program_.Text(c.resultBox);
    program_.Click(c.button);

    const std::string result = program_.Text(c.resultBox);
    if (c.result.empty()) {
      EXPECT_TRUE(StartsWith(result, ArmorRuleLine)) << result;
    } else {
      EXPECT_EQ(result, c.result);
    }
    EXPECT_EQ(program_.SendTo(c.resultBox, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    EXPECT_EQ(program_.SendTo(c.resultBox, EM_GETSEL, 0, 0), 0) << "the caret stands at the start";
    EXPECT_TRUE(program_.SendTo(c.resultBox, EM_CANUNDO, 0, 0));

    program_.SendTo(c.resultBox, EM_UNDO, 0, 0);
    EXPECT_EQ(program_.Text(c.resultBox), before);
  }
}

// Ctrl+Enter in the Text-to-Encrypt box encrypts and in the Encrypted-Text box
// decrypts, typing no line break; in the Password and PassCode boxes it is Enter,
// IDOK, and changes nothing. The keys are handled in the order posted, so the
// command that follows shows that the ones before it have been handled.
TEST_F(RunningProgram, CtrlEnterInALargeBoxRunsItsCommand) {
  const std::string text = "sealed from\r\nthe keyboard";
  program_.Type(ID_PLAIN_TEXT, text);
  program_.HoldControlKey();
  program_.PostKeyPress(ID_PASSWORD, VK_RETURN);
  program_.PostKeyPress(ID_PASSCODE, VK_RETURN);
  program_.PostKeyPress(ID_PLAIN_TEXT, VK_RETURN);
  ASSERT_TRUE(program_.WaitForChange(ID_ENCRYPTED_TEXT, ""));
  const std::string armored = program_.Text(ID_ENCRYPTED_TEXT);
  EXPECT_TRUE(StartsWith(armored, ArmorRuleLine)) << armored;
  EXPECT_EQ(program_.Text(ID_PLAIN_TEXT), text);
  EXPECT_EQ(program_.Text(ID_PASSWORD), TESSARINE_SAMPLE_PASSWORD);
  EXPECT_EQ(program_.Text(ID_PASSCODE), TESSARINE_SAMPLE_PASSCODE);

  program_.Type(ID_PLAIN_TEXT, "");
  program_.PostKeyPress(ID_ENCRYPTED_TEXT, VK_RETURN);
  ASSERT_TRUE(program_.WaitForChange(ID_PLAIN_TEXT, ""));
  EXPECT_EQ(program_.Text(ID_PLAIN_TEXT), text);
  EXPECT_EQ(program_.Text(ID_ENCRYPTED_TEXT), armored);
  program_.ReleaseControlKey();

  // Without Ctrl, Enter in a large box is a line break again.
  program_.PostKeyPress(ID_PLAIN_TEXT, VK_RETURN);
  EXPECT_TRUE(program_.WaitForChange(ID_PLAIN_TEXT, text));
  EXPECT_EQ(program_.Text(ID_ENCRYPTED_TEXT), armored);
  EXPECT_TRUE(program_.Running());
}

// Ctrl+A selects the whole of each box, wherever its caret was, so that the letter
// typed next is all the box holds; the selection is seen before Ctrl is let go.
TEST_F(RunningProgram, CtrlAThenALetterLeavesOnlyThatLetterInEachBox) {
  program_.Type(ID_PLAIN_TEXT, "a text\r\nof two lines");
  program_.Type(ID_ENCRYPTED_TEXT, "an armored\r\nblock");
  for (const int box : {ID_PASSWORD, ID_PASSCODE, ID_PLAIN_TEXT, ID_ENCRYPTED_TEXT}) {
    SCOPED_TRACE(box);
    const auto length = static_cast<DWORD>(program_.Text(box).size());
    program_.SendTo(box, EM_SETSEL, 2, 2);
    program_.HoldControlKey();
    program_.PostKeyPress(box, 'A');
    DWORD start = 0, end = 0;
    for (int wait = 0; wait < 600 && !(start == 0 && end == length); ++wait) {
      Sleep(50);
      program_.SendTo(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    }
    program_.ReleaseControlKey();
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, length);
    const std::string before = program_.Text(box);
    program_.PostKeyPress(box, 'X');
    EXPECT_TRUE(program_.WaitForChange(box, before));
    EXPECT_EQ(program_.Text(box), "x");
  }
  EXPECT_TRUE(program_.Running());
}

TEST_F(RunningProgram, OkAndCancelChangeNothingAndCloseNothing) {
  program_.Type(ID_PLAIN_TEXT, "typed text");
  program_.Type(ID_ENCRYPTED_TEXT, "pasted block");
  const std::vector<std::string> before = AllTexts();

  program_.Command(IDOK);
  program_.Command(IDCANCEL);
  program_.Command(MAKEWPARAM(IDOK, BN_CLICKED));
  // Enter and Esc in the Password box, through the dialog's own keyboard handling.
  const HWND password = program_.Control(ID_PASSWORD);
  for (const WPARAM key : {VK_RETURN, VK_ESCAPE}) {
    PostMessageA(password, WM_KEYDOWN, key, 1);
    PostMessageA(password, WM_KEYUP, key, 1 | (3u << 30));
  }
  Sleep(500);

  EXPECT_TRUE(program_.Running());
  EXPECT_TRUE(IsWindow(program_.Dialog()));
  EXPECT_EQ(AllTexts(), before);
}

TEST_F(RunningProgram, ResizingAndMaximisingKeepEveryControlRectangle) {
  const HWND dialog = program_.Dialog();
  std::vector<RECT> before;
  for (const auto& control : DialogControls) before.push_back(ClientRectOf(dialog, program_.Control(control.id)));
  RECT windowBefore = {};
  GetWindowRect(dialog, &windowBefore);

  program_.Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(120, 90));
  SetWindowPos(dialog, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT windowResized = {};
  GetWindowRect(dialog, &windowResized);
  EXPECT_NE(windowResized.right - windowResized.left, windowBefore.right - windowBefore.left);
  for (std::size_t index = 0; index < before.size(); ++index) {
    SCOPED_TRACE(DialogControls[index].id);
    EXPECT_TRUE(SameRect(before[index], ClientRectOf(dialog, program_.Control(DialogControls[index].id))));
  }

  ShowWindow(dialog, SW_MAXIMIZE);
  program_.Send(WM_NULL, 0, 0);
  EXPECT_TRUE(IsZoomed(dialog));
  for (std::size_t index = 0; index < before.size(); ++index) {
    SCOPED_TRACE(DialogControls[index].id);
    EXPECT_TRUE(SameRect(before[index], ClientRectOf(dialog, program_.Control(DialogControls[index].id))));
  }
}

TEST_F(RunningProgram, TheDialogRunsUnderItsOwnClassWithTheTemplatesControls) {
  const HWND dialog = program_.Dialog();
  char className[64] = {};
  GetClassNameA(dialog, className, sizeof(className));
  EXPECT_STREQ(className, TESSARINE_CLASS_NAME);
  // A copy of the platform's dialog class under the program's instance. (Wine does
  // not report another process's class icon; the screenshot shows it.)
  WNDCLASSEXA platformClass = {};
  platformClass.cbSize = sizeof(platformClass);
  ASSERT_TRUE(GetClassInfoExA(nullptr, MAKEINTATOM(0x8002), &platformClass));
  EXPECT_EQ(static_cast<UINT>(GetClassLongA(dialog, GCL_STYLE)), platformClass.style);
  EXPECT_EQ(static_cast<int>(GetClassLongA(dialog, GCL_CBWNDEXTRA)), platformClass.cbWndExtra);
  EXPECT_EQ(static_cast<int>(GetClassLongA(dialog, GCL_CBCLSEXTRA)), platformClass.cbClsExtra);
  const ULONG_PTR classModule = GetClassLongPtrA(dialog, GCLP_HMODULE);
  EXPECT_NE(classModule, 0u);
  EXPECT_NE(classModule, reinterpret_cast<ULONG_PTR>(platformClass.hInstance));
  EXPECT_EQ(program_.Text(0), TESSARINE_CAPTION);

  const LONG dialogStyle = GetWindowLongA(dialog, GWL_STYLE);
  for (const LONG bit : {WS_CAPTION, WS_SYSMENU, WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX, WS_VISIBLE}) {
    EXPECT_EQ(dialogStyle & bit, bit) << std::hex << bit;
  }
  EXPECT_EQ(dialogStyle & (WS_POPUP | WS_CHILD), 0) << "an overlapped top-level window";
  EXPECT_EQ(GetParent(dialog), nullptr);

  // The children in z-order are the template's controls in template order.
  HWND child = GetWindow(dialog, GW_CHILD);
  for (const auto& control : DialogControls) {
    SCOPED_TRACE(control.id);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetDlgCtrlID(child), control.id);
    GetClassNameA(child, className, sizeof(className));
    EXPECT_EQ(lstrcmpiA(className, WindowsClassOf(control.kind)), 0) << className;
    EXPECT_EQ(program_.Text(control.id), control.text);
    // Every template bit but WS_BORDER, which the dialog manager may turn into a
    // client edge, stands in the live style.
    const DWORD style = WindowsStyleOf(control.kind);
    const DWORD kept = style & ~static_cast<DWORD>(WS_BORDER);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE)) & kept, kept);
    if (style & WS_BORDER) {
      EXPECT_TRUE((GetWindowLongA(child, GWL_STYLE) & WS_BORDER) ||
                  (GetWindowLongA(child, GWL_EXSTYLE) & WS_EX_CLIENTEDGE));
    }
    child = GetWindow(child, GW_HWNDNEXT);
  }
  EXPECT_EQ(child, nullptr) << "no control beyond the template's eight";
}

TEST_F(RunningProgram, FocusStartsInThePasswordBoxAndTabVisitsTheFourEditBoxes) {
  // The tests run side by side on one display, and a program started by another
  // test takes the activation, and with it the focus, from this one. A dialog that
  // is active again gets back the focus that it had, so the focus is read while
  // the dialog is the active window.
  GUITHREADINFO thread = {};
  thread.cbSize = sizeof(thread);
  for (int attempt = 0; attempt < 50; ++attempt) {
    ASSERT_TRUE(GetGUIThreadInfo(program_.ThreadId(), &thread));
    if (thread.hwndActive == program_.Dialog()) break;
    SetForegroundWindow(program_.Dialog());
    program_.Send(WM_NULL, 0, 0);
    Sleep(100);
  }
  ASSERT_EQ(thread.hwndActive, program_.Dialog()) << "the dialog never became the active window";
  EXPECT_EQ(thread.hwndFocus, program_.Control(ID_PASSWORD));

  const HWND dialog = program_.Dialog();
  HWND current = program_.Control(ID_PASSWORD);
  for (std::size_t step = 1; step <= std::size(EditBoxIds); ++step) {
    current = GetNextDlgTabItem(dialog, current, FALSE);
    EXPECT_EQ(GetDlgCtrlID(current), EditBoxIds[step % std::size(EditBoxIds)]) << "step " << step;
  }
  current = program_.Control(ID_PASSWORD);
  for (std::size_t step = 1; step <= std::size(EditBoxIds); ++step) {
    current = GetNextDlgTabItem(dialog, current, TRUE);
    EXPECT_EQ(GetDlgCtrlID(current), EditBoxIds[std::size(EditBoxIds) - step]) << "back, step " << step;
  }
}

TEST_F(RunningProgram, CloseEndsTheProgramWithExitCodeZeroWhateverTheBoxesHold) {
  program_.Type(ID_PLAIN_TEXT, "unsaved text");
  program_.Click(ID_ENCRYPT_BUTTON);
  EXPECT_EQ(program_.CloseAndWait(), 0);
}

TEST(ProgramResources, TheDialogTemplateIsTheTemplateTableByteForByte) {
  ProgramResources resources;
  ASSERT_TRUE(resources.Loaded()) << ProgramPath();
  std::uint32_t size = 0;
  const std::uint8_t* bytes = resources.Find(RT_DIALOG, ID_MAIN_DIALOG, &size);
  ASSERT_NE(bytes, nullptr);
  ResourceDialog dialog;
  ASSERT_TRUE(ParseDialogTemplate(bytes, size, &dialog));

  EXPECT_EQ(dialog.helpId, 0u);
  EXPECT_EQ(dialog.exStyle, 0u);
  EXPECT_EQ(dialog.style, MainDialogStyle) << std::hex << dialog.style;
  EXPECT_EQ(dialog.x, MainDialogTemplate.x);
  EXPECT_EQ(dialog.y, MainDialogTemplate.y);
  EXPECT_EQ(dialog.width, MainDialogTemplate.width);
  EXPECT_EQ(dialog.height, MainDialogTemplate.height);
  EXPECT_EQ(dialog.menu, "");
  // The resource compiler stores the class name in capitals, as it does resource
  // names; class names compare without regard to case.
  EXPECT_EQ(lstrcmpiA(dialog.className.c_str(), MainDialogTemplate.className), 0) << dialog.className;
  EXPECT_EQ(dialog.caption, MainDialogTemplate.caption);
  EXPECT_EQ(dialog.fontName, MainDialogTemplate.fontName);
  EXPECT_EQ(dialog.fontPoints, MainDialogTemplate.fontPoints);
  EXPECT_EQ(dialog.fontWeight, TESSARINE_FONT_WEIGHT);
  EXPECT_EQ(dialog.fontItalic, TESSARINE_FONT_ITALIC);
  EXPECT_EQ(dialog.fontCharset, TESSARINE_FONT_CHARSET);

  ASSERT_EQ(dialog.controls.size(), std::size(DialogControls));
  for (std::size_t index = 0; index < dialog.controls.size(); ++index) {
    const ResourceControl& actual = dialog.controls[index];
    const DialogControlTemplate& expected = DialogControls[index];
    SCOPED_TRACE(expected.id);
    EXPECT_EQ(actual.id, static_cast<std::uint32_t>(expected.id));
    EXPECT_EQ(actual.className, WindowsClassOf(expected.kind));
    EXPECT_EQ(actual.text, expected.text);
    EXPECT_EQ(actual.style, WindowsStyleOf(expected.kind))
        << std::hex << actual.style << " against " << WindowsStyleOf(expected.kind);
    EXPECT_EQ(actual.exStyle, 0u);
    EXPECT_EQ(actual.helpId, 0u);
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.height, expected.height);
    EXPECT_EQ(actual.extraCount, 0);
  }
}

TEST(ProgramResources, TheIconGroupHoldsA32And16PixelImageAtSixteenColours) {
  ProgramResources resources;
  std::uint32_t size = 0;
  const std::uint8_t* group = resources.Find(RT_GROUP_ICON, ID_APP_ICON, &size);
  ASSERT_NE(group, nullptr);
  // GRPICONDIR: reserved, type 1, count; then 14-byte entries.
  ASSERT_GE(size, 6u);
  const unsigned count = group[4] | (group[5] << 8);
  ASSERT_EQ(count, 2u);
  ASSERT_GE(size, 6u + 14u * count);
  const unsigned expectedSizes[] = {32, 16};
  for (unsigned index = 0; index < count; ++index) {
    const std::uint8_t* entry = group + 6 + 14 * index;
    SCOPED_TRACE(index);
    EXPECT_EQ(entry[0], expectedSizes[index]);
    EXPECT_EQ(entry[1], expectedSizes[index]);
    EXPECT_EQ(entry[2], 16) << "colours";
    EXPECT_EQ(entry[6] | (entry[7] << 8), 4) << "bits per pixel";
  }
}

// The dialog manager converts position and size separately, each rounded on its own.
RECT MappedTableRect(HWND dialog, const DialogControlTemplate& control) {
  RECT units = {control.x, control.y, control.width, control.height};
  MapDialogRect(dialog, &units);
  return RECT{units.left, units.top, units.left + units.right, units.top + units.bottom};
}

TEST(TemplateGeometry, EveryControlStandsWhereTheTableSaysInTheResolvedFont) {
  // The program's own template in this process, where MapDialogRect gives each table
  // rectangle in pixels of the font that resolved.
  ProgramResources resources;
  TemplateDialog own(resources);
  ASSERT_NE(own.window(), nullptr);

  // "Courier New" must resolve to a fixed-pitch stand-in for the layout to hold.
  const HFONT font = reinterpret_cast<HFONT>(SendMessageA(own.window(), WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  HDC dc = GetDC(own.window());
  const HGDIOBJ previous = SelectObject(dc, font);
  TEXTMETRICA metrics = {};
  GetTextMetricsA(dc, &metrics);
  char face[LF_FACESIZE] = {};
  GetTextFaceA(dc, sizeof(face), face);
  SelectObject(dc, previous);
  ReleaseDC(own.window(), dc);
  EXPECT_EQ(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << face << " is proportional";
  std::printf("dialog font resolves to %s, %ld x %ld pixels\n", face, metrics.tmAveCharWidth, metrics.tmHeight);

  RECT client = {};
  GetClientRect(own.window(), &client);
  RECT mappedDialog = {0, 0, MainDialogTemplate.width, MainDialogTemplate.height};
  MapDialogRect(own.window(), &mappedDialog);
  EXPECT_TRUE(SameRect(mappedDialog, client)) << "client area";

  std::vector<RECT> mapped;
  for (const auto& control : DialogControls) {
    SCOPED_TRACE(control.id);
    mapped.push_back(MappedTableRect(own.window(), control));
    EXPECT_TRUE(SameRect(mapped.back(), ClientRectOf(own.window(), GetDlgItem(own.window(), control.id))));
  }

  // The running program lays its dialog out in the same pixels.
  DrivenDialog program;
  ASSERT_TRUE(program.Start());
  for (std::size_t index = 0; index < std::size(DialogControls); ++index) {
    SCOPED_TRACE(DialogControls[index].id);
    EXPECT_TRUE(SameRect(mapped[index], ClientRectOf(program.Dialog(), program.Control(DialogControls[index].id))));
  }
}

}  // namespace

}  // namespace tessarine::windows_test
