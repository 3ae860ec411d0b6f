// The Windows side of the dialog's contract, in the test's own process: the dialog
// manager's messages as events and the procedure's answers, the start-up steps in
// their order, and the resource script's styles against the template's kinds and
// flags.
#include "platform/win32/dialog_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/control_styles.h"
#include "platform/win32/startup_steps.h"
#include "resources/dialog_template.h"
#include "tests/support/memory_dialog.h"

namespace tessarine {
namespace {

TEST(DialogMessages, EachMessageBecomesItsEventAndTheOthersNone) {
  const struct {
    const char* what;
    UINT message;
    WPARAM wParam;
    bool isEvent;
    DialogEventKind kind;
    int controlId;
  } cases[] = {
      {"WM_INITDIALOG", WM_INITDIALOG, 0, true, DialogEventKind::Opened, 0},
      {"WM_SIZE", WM_SIZE, SIZE_MAXIMIZED, true, DialogEventKind::Resized, 0},
      {"WM_CLOSE", WM_CLOSE, 0, true, DialogEventKind::CloseAsked, 0},
      {"WM_COMMAND of Encrypt", WM_COMMAND, ID_ENCRYPT_BUTTON, true, DialogEventKind::Command, ID_ENCRYPT_BUTTON},
      {"a notification code in the high word", WM_COMMAND, MAKEWPARAM(ID_DECRYPT_BUTTON, BN_CLICKED + 5), true,
       DialogEventKind::Command, ID_DECRYPT_BUTTON},
      {"IDOK", WM_COMMAND, IDOK, true, DialogEventKind::Command, IDOK},
      {"IDCANCEL", WM_COMMAND, IDCANCEL, true, DialogEventKind::Command, IDCANCEL},
      {"the high word alone", WM_COMMAND, MAKEWPARAM(0, ID_ENCRYPT_BUTTON), true, DialogEventKind::Command, 0},
      {"WM_DESTROY", WM_DESTROY, 0, false, DialogEventKind::Opened, 0},
      {"WM_MOUSEMOVE", WM_MOUSEMOVE, ID_ENCRYPT_BUTTON, false, DialogEventKind::Opened, 0},
  };
  for (const auto& c : cases) {
    DialogEvent event = {DialogEventKind::Opened, -1};
    EXPECT_EQ(DialogEventOfMessage(c.message, c.wParam, &event), c.isEvent) << c.what;
    if (c.isEvent) {
      EXPECT_EQ(event.kind, c.kind) << c.what;
      EXPECT_EQ(event.controlId, c.controlId) << c.what;
    }
  }
}

TEST(DialogMessages, TheProcedureAnswersAsTheDialogManagerExpects) {
  const struct {
    const char* what;
    UINT message;
    WPARAM wParam;
    INT_PTR answer;
    int encryptedChanges;
    int plainChanges;
  } cases[] = {
      {"WM_INITDIALOG", WM_INITDIALOG, 0, TRUE, 0, 0},
      {"WM_SIZE", WM_SIZE, 0, TRUE, 0, 0},
      {"Encrypt", WM_COMMAND, MAKEWPARAM(ID_ENCRYPT_BUTTON, BN_CLICKED), FALSE, 1, 0},
      {"Decrypt", WM_COMMAND, ID_DECRYPT_BUTTON, FALSE, 0, 1},
      {"IDOK", WM_COMMAND, IDOK, FALSE, 0, 0},
      {"IDCANCEL", WM_COMMAND, IDCANCEL, FALSE, 0, 0},
      {"the high word alone", WM_COMMAND, MAKEWPARAM(0, ID_ENCRYPT_BUTTON), FALSE, 0, 0},
      {"an unrelated message", WM_MOUSEMOVE, ID_ENCRYPT_BUTTON, FALSE, 0, 0},
  };
  for (const auto& c : cases) {
    test::MemoryDialog dialog;
    dialog.Type(ID_PLAIN_TEXT, "typed");
    test::RecordingCloser closer;
    EXPECT_EQ(AnswerDialogMessage(dialog, closer, c.message, c.wParam), c.answer) << c.what;
    EXPECT_EQ(dialog.Changes(ID_ENCRYPTED_TEXT), c.encryptedChanges) << c.what;
    EXPECT_EQ(dialog.Changes(ID_PLAIN_TEXT), c.plainChanges) << c.what;
    EXPECT_TRUE(closer.results.empty()) << c.what;
  }
  test::MemoryDialog dialog;
  test::RecordingCloser closer;
  EXPECT_EQ(AnswerDialogMessage(dialog, closer, WM_CLOSE, 0), TRUE);
  EXPECT_EQ(closer.results, std::vector<int>{0});
  EXPECT_EQ(dialog.TotalChanges(), 0);
}

class ScriptedSteps : public Win32StartupSteps {
 public:
  ScriptedSteps(bool query, bool registration) : query_(query), registration_(registration) {}
  void InitCommonControls() override { steps.push_back("init"); }
  bool QueryDialogClass() override {
    steps.push_back("query");
    return query_;
  }
  bool RegisterDialogClass() override {
    steps.push_back("register");
    return registration_;
  }
  std::vector<std::string> steps;

 private:
  bool query_, registration_;
};

TEST(StartupSteps, RunInOrderAndStopAtAFailedClass) {
  const struct {
    const char* what;
    bool query, registration, prepared;
    std::vector<std::string> steps;
  } cases[] = {
      {"normal", true, true, true, {"init", "query", "register"}},
      {"no dialog class", false, true, false, {"init", "query"}},
      {"registration refused", true, false, false, {"init", "query", "register"}},
  };
  for (const auto& c : cases) {
    ScriptedSteps steps(c.query, c.registration);
    EXPECT_EQ(PrepareDialogClass(steps), c.prepared) << c.what;
    EXPECT_EQ(steps.steps, c.steps) << c.what;
  }
}

// The other windows draw the controls from the kinds and flags alone: each must say
// what the resource script's style bits say.
TEST(ControlStyles, TheScriptsStylesAgreeWithEachControlsKindAndFlags) {
  for (const DialogControlTemplate& control : DialogControls) {
    SCOPED_TRACE(control.objectName);
    const DWORD style = WindowsStyleOf(control.kind);
    const auto has = [style](DWORD bits) { return (style & bits) == bits; };
    const auto flagged = [&control](std::uint32_t flag) { return (control.flags & flag) != 0; };
    EXPECT_EQ(has(WS_TABSTOP), flagged(DialogControlInTabOrder));
    EXPECT_EQ(has(WS_BORDER), flagged(DialogControlBordered));
    EXPECT_EQ(has(WS_VSCROLL), flagged(DialogControlVerticalScrollBar));
    const bool label = control.kind == DialogControlKind::Label;
    EXPECT_EQ(label && has(SS_CENTERIMAGE), flagged(DialogControlTextCentredVertically));
    const bool box = IsTextBox(control.kind);
    EXPECT_EQ(box && has(ES_PASSWORD), control.kind == DialogControlKind::Masked);
    EXPECT_EQ(box && has(ES_MULTILINE | ES_WANTRETURN), control.kind == DialogControlKind::MultiLine);
    EXPECT_TRUE(has(WS_CHILD | WS_VISIBLE));
  }
}

}  // namespace
}  // namespace tessarine
