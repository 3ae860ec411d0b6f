/*
 * Checks the main dialog's event dispatch and the startup sequence without opening a window.
 * Events go to MainDialogDispatch with a dialog held in memory and a closer that records the
 * results it is given, so a test sees the return value, which boxes changed and whether the dialog
 * was ended. RunStartup gets a scripted platform that notes its steps, so their order is checked
 * along with the exit code.
 */
#include "app/main_dialog.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "resources/control_ids.h"
#include "tests/support/memory_dialog.h"

namespace tessarine {
namespace {

TEST(MainDialogDispatch, AnswersEachEventAndRunsOnlyTheTwoButtonsCommands) {
  // A command is expected to return false even when its button did its work: the change counts
  // show the work, not the return value. Encrypt changes the encrypted box once, Decrypt the plain
  // one.
  const struct {
    const char* what;
    DialogEvent event;
    bool answered;
    int encryptedChanges;
    int plainChanges;
  } cases[] = {
      {"opened", {DialogEventKind::Opened, 0}, true, 0, 0},
      {"resized", {DialogEventKind::Resized, 0}, true, 0, 0},
      {"Encrypt button", {DialogEventKind::Command, ID_ENCRYPT_BUTTON}, false, 1, 0},
      {"Decrypt button", {DialogEventKind::Command, ID_DECRYPT_BUTTON}, false, 0, 1},
      {"a box's command", {DialogEventKind::Command, ID_PASSWORD}, false, 0, 0},
      {"a label's command", {DialogEventKind::Command, ID_PASSWORD_LABEL}, false, 0, 0},
      {"a control the template lacks", {DialogEventKind::Command, 1}, false, 0, 0},
      {"no control", {DialogEventKind::Command, 0}, false, 0, 0},
      // The controlId of an event other than a command means nothing.
      {"opened with a button's id", {DialogEventKind::Opened, ID_ENCRYPT_BUTTON}, true, 0, 0},
  };
  for (const auto& c : cases) {
    test::MemoryDialog dialog;
    // Typing must not count as a change, or the rows that expect 0 plain changes would fail.
    dialog.Type(ID_PLAIN_TEXT, "typed");
    test::RecordingCloser closer;
    EXPECT_EQ(MainDialogDispatch(dialog, closer, c.event), c.answered) << c.what;
    EXPECT_EQ(dialog.Changes(ID_ENCRYPTED_TEXT), c.encryptedChanges) << c.what;
    EXPECT_EQ(dialog.Changes(ID_PLAIN_TEXT), c.plainChanges) << c.what;
    EXPECT_TRUE(closer.results.empty()) << c.what;
  }
}

TEST(MainDialogDispatch, CloseAskedEndsTheDialogWithZero) {
  test::MemoryDialog dialog;
  test::RecordingCloser closer;
  EXPECT_TRUE(MainDialogDispatch(dialog, closer, {DialogEventKind::CloseAsked, 0}));
  EXPECT_EQ(closer.results, std::vector<int>{0});
  EXPECT_EQ(dialog.TotalChanges(), 0);
}

// Both steps are noted before the scripted answer is returned, so a failed preparation still
// leaves its entry.
class ScriptedStartup : public StartupPlatform {
 public:
  ScriptedStartup(bool prepared, int dialogResult) : prepared_(prepared), dialogResult_(dialogResult) {}
  bool PreparePlatform() override {
    steps.push_back("prepare");
    return prepared_;
  }
  int RunDialog() override {
    steps.push_back("dialog");
    return dialogResult_;
  }
  std::vector<std::string> steps;

 private:
  bool prepared_;
  int dialogResult_;
};

// The last row scripts a dialog result of 7 but expects exit code 0 and no "dialog" step: after a
// failed preparation the dialog's result must play no part.
TEST(RunStartup, PreparesThePlatformThenRunsTheDialogOrEndsWithZero) {
  const struct {
    const char* what;
    bool prepared;
    int dialogResult, exitCode;
    std::vector<std::string> steps;
  } cases[] = {
      {"normal", true, 0, 0, {"prepare", "dialog"}},
      {"dialog's own result", true, 3, 3, {"prepare", "dialog"}},
      {"dialog cannot be made", true, -1, -1, {"prepare", "dialog"}},
      {"platform not ready", false, 7, 0, {"prepare"}},
  };
  for (const auto& c : cases) {
    ScriptedStartup platform(c.prepared, c.dialogResult);
    EXPECT_EQ(RunStartup(platform), c.exitCode) << c.what;
    EXPECT_EQ(platform.steps, c.steps) << c.what;
  }
}

}  // namespace
}  // namespace tessarine
