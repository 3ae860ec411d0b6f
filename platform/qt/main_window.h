// The main dialog on Linux: a plain top-level widget (no default button, no Esc to
// reject) holding the template's eight controls, in template order, and the lines it
// adds to them (the sample warning, the message area, the counts, the keys' line, the
// strength line, Suggest and the Show toggles of platform/qt/credential_tools.h),
// laid out as a desktop window of its own (platform/qt/window_layout.h). Every
// dialog event goes through MainDialogDispatch, as on Windows; a command's message
// goes to the message area.
#pragma once

#include <QEventLoop>
#include <QLabel>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "app/main_dialog.h"
#include "platform/qt/credential_tools.h"
#include "platform/qt/length_counts.h"
#include "platform/qt/message_area.h"
#include "platform/qt/qt_dialog.h"
#include "resources/dialog_template.h"
#include "runtime/heap_arena.h"

namespace tessarine {

// EndDialog for the Qt window: ends the event loop that runs the dialog.
class EventLoopCloser : public DialogCloser {
 public:
  explicit EventLoopCloser(QEventLoop& loop) : loop_(loop) {}
  void EndDialog(int result) override;
  bool Ended() const { return ended_; }

 private:
  QEventLoop& loop_;
  bool ended_ = false;
};

class MainWindow : public QWidget {
 public:
  // Builds the window from the dialog template, at its default size for the screen,
  // and sends it the Opened event; the dialog ends by ending loop. secretMemory is how
  // the locked arena stands: a refused lock is said in the message area.
  explicit MainWindow(QEventLoop& loop, SecretMemoryState secretMemory = StartHeapArena());
  // Lets go of the secrets as closing does.
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // The dispatch's answer to an event of the dialog.
  bool SendDialogEvent(const DialogEvent& event);

  DialogInterface& Dialog() { return dialog_; }
  bool Ended() const { return closer_.Ended(); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QWidget* CreateControl(const DialogControlTemplate& control);
  // Shows the warning line, and describes the Password box with it, while the boxes
  // hold the sample credentials; changes either only when that changes, so that a
  // keystroke that keeps it sends no event.
  void UpdateSampleWarning();
  // A box was edited (by the user, not by a command's result).
  void BoxEdited(int controlId);
  // As the window closes: the credential boxes wiped, the large boxes emptied with
  // their undo history (platform/qt/undoable_text.h).
  void LetGoOfSecrets();

  QtDialog dialog_;
  EventLoopCloser closer_;
  QLabel* sampleWarning_ = nullptr;
  MessageArea* messageArea_ = nullptr;
  QLabel* plainTextCount_ = nullptr;
  CredentialCountLine* passwordCount_ = nullptr;
  CredentialCountLine* passCodeCount_ = nullptr;
  CredentialTools* credentialTools_ = nullptr;
  std::optional<bool> sampleShown_;
  bool commandRunning_ = false;
};

// The object name of the control with that identifier ("ID_PASSWORD", ...), "" for
// none.
const char* ControlObjectName(int controlId);

// Shows the main window and runs it until the dialog ends; returns its result.
// Needs the application object.
int RunMainWindow();

}  // namespace tessarine
