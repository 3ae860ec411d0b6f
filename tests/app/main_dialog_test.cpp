#include "app/main_dialog.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "resources/control_ids.h"
#include "tests/support/memory_dialog.h"

namespace tessarine {
namespace {

class RecordingCloser : public DialogCloser {
 public:
  void EndDialog(int result) override { results.push_back(result); }
  std::vector<int> results;
};

TEST(MainDialogDispatch, AnswersEachMessageAsTheDialogManagerExpects) {
  const struct {
    const char* what;
    std::uint32_t message;
    std::uintptr_t wParam;
    bool handled;
    int encryptedChanges;
    int plainChanges;
  } cases[] = {
      {"WM_INITDIALOG", DialogMessageInitDialog, 0, true, 0, 0},
      {"WM_SIZE", DialogMessageSize, 0, true, 0, 0},
      {"Encrypt button", DialogMessageCommand, ID_ENCRYPT_BUTTON, false, 1, 0},
      {"Encrypt with a notification code in the high word", DialogMessageCommand,
       (std::uintptr_t{5} << 16) | ID_ENCRYPT_BUTTON, false, 1, 0},
      {"Decrypt button", DialogMessageCommand, ID_DECRYPT_BUTTON, false, 0, 1},
      {"IDOK", DialogMessageCommand, DialogCommandOk, false, 0, 0},
      {"IDCANCEL", DialogMessageCommand, DialogCommandCancel, false, 0, 0},
      {"another control", DialogMessageCommand, ID_PASSWORD, false, 0, 0},
      {"high word alone", DialogMessageCommand, std::uintptr_t{ID_ENCRYPT_BUTTON} << 16, false, 0, 0},
      {"an unrelated message", 0x0200, ID_ENCRYPT_BUTTON, false, 0, 0},
  };
  for (const auto& c : cases) {
    test::MemoryDialog dialog;
    dialog.Type(ID_PLAIN_TEXT, "typed");
    RecordingCloser closer;
    EXPECT_EQ(MainDialogDispatch(dialog, closer, c.message, c.wParam), c.handled) << c.what;
    EXPECT_EQ(dialog.Changes(ID_ENCRYPTED_TEXT), c.encryptedChanges) << c.what;
    EXPECT_EQ(dialog.Changes(ID_PLAIN_TEXT), c.plainChanges) << c.what;
    EXPECT_TRUE(closer.results.empty()) << c.what;
  }
}

TEST(MainDialogDispatch, CloseEndsTheDialogWithZero) {
  test::MemoryDialog dialog;
  RecordingCloser closer;
  EXPECT_TRUE(MainDialogDispatch(dialog, closer, DialogMessageClose, 0));
  EXPECT_EQ(closer.results, std::vector<int>{0});
  EXPECT_EQ(dialog.TotalChanges(), 0);
}

class ScriptedStartup : public StartupPlatform {
 public:
  ScriptedStartup(bool query, bool registration, int dialogResult)
      : query_(query), registration_(registration), dialogResult_(dialogResult) {}
  void InitCommonControls() override { steps.push_back("init"); }
  bool QueryDialogClass() override {
    steps.push_back("query");
    return query_;
  }
  bool RegisterDialogClass() override {
    steps.push_back("register");
    return registration_;
  }
  int RunDialog() override {
    steps.push_back("dialog");
    return dialogResult_;
  }
  std::vector<std::string> steps;

 private:
  bool query_, registration_;
  int dialogResult_;
};

TEST(RunStartup, RunsItsStepsInOrderAndStopsAtAFailedClass) {
  const struct {
    const char* what;
    bool query, registration;
    int dialogResult, exitCode;
    std::vector<std::string> steps;
  } cases[] = {
      {"normal", true, true, 0, 0, {"init", "query", "register", "dialog"}},
      {"dialog cannot be made", true, true, -1, -1, {"init", "query", "register", "dialog"}},
      {"no dialog class", false, true, 7, 0, {"init", "query"}},
      {"registration refused", true, false, 7, 0, {"init", "query", "register"}},
  };
  for (const auto& c : cases) {
    ScriptedStartup platform(c.query, c.registration, c.dialogResult);
    EXPECT_EQ(RunStartup(platform), c.exitCode) << c.what;
    EXPECT_EQ(platform.steps, c.steps) << c.what;
  }
}

}  // namespace
}  // namespace tessarine
