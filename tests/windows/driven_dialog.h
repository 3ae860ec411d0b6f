// Drives a running tessarine.exe from another process, as a user would: its main
// dialog is found by class among the windows of the started process, and every
// action is a message to the dialog or one of its controls.
#pragma once

#include <windows.h>

#include <string>

namespace tessarine::windows_test {

// A Unix path as Wine sees it: its root is drive Z:. Other paths stay as they are.
std::string WindowsPath(const std::string& path);

// The Windows path of the tessarine.exe under test.
std::string ProgramPath();

// UTF-8 and UTF-16, as a Unicode keyboard or the clipboard hands text to a window.
std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);

class DrivenDialog {
 public:
  DrivenDialog() = default;
  ~DrivenDialog();
  DrivenDialog(const DrivenDialog&) = delete;
  DrivenDialog& operator=(const DrivenDialog&) = delete;

  // Starts the program and waits for its dialog; false when neither came.
  bool Start();

  HWND Dialog() const { return dialog_; }
  HWND Control(int controlId) const { return GetDlgItem(dialog_, controlId); }
  DWORD ThreadId() const { return threadId_; }

  // WM_SETTEXT and WM_GETTEXTLENGTH / WM_GETTEXT on a control, or on the dialog
  // for controlId 0.
  void Type(int controlId, const std::string& text);
  std::string Text(int controlId);
  // The same through the wide messages: the box's characters as UTF-16.
  void TypeWide(int controlId, const std::wstring& text);
  std::wstring TextWide(int controlId);

  // BM_CLICK on a button: returns when the button's command has run.
  void Click(int controlId);
  // WM_COMMAND with the identifier in the low word and a notification code above.
  void Command(WPARAM wParam);
  LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam);
  // The same, sent to a control.
  LRESULT SendTo(int controlId, UINT message, WPARAM wParam, LPARAM lParam);

  // Holds the Ctrl key down, as the program's thread reads the keyboard, until
  // released: this thread shares the program's input state meanwhile.
  void HoldControlKey();
  void ReleaseControlKey();
  // Posts a key press and release to a control, as the keyboard would deliver them
  // to the dialog's loop; they are handled in the order posted.
  void PostKeyPress(int controlId, WPARAM virtualKey);
  // Waits until the control's text is no longer before; false when it stayed.
  bool WaitForChange(int controlId, const std::string& before);

  // Posts WM_CLOSE and waits for the process; the exit code, or -2 when the
  // process did not end within the wait.
  long CloseAndWait();
  bool Running() const;

 private:
  HWND Window(int controlId) const { return controlId == 0 ? dialog_ : Control(controlId); }

  PROCESS_INFORMATION process_ = {};
  HWND dialog_ = nullptr;
  DWORD threadId_ = 0;
  bool inputAttached_ = false;
};

}  // namespace tessarine::windows_test
