// The Windows program: start-up registers the dialog class with the program's icon
// and runs the main dialog, whose procedure hands the dialog's messages, as events,
// to the shared dispatch with the dialog's controls behind the dialog interface.
#include <windows.h>
// After windows.h, whose types it uses.
#include <commctrl.h>

#include <cstdint>

#include "app/dialog.h"
#include "app/main_dialog.h"
#include "app/start_core.h"
#include "platform/win32/accessible_names.h"
#include "platform/win32/clipboard_guard.h"
#include "platform/win32/command_keys.h"
#include "platform/win32/dialog_messages.h"
#include "platform/win32/startup_steps.h"
#include "platform/win32/undoable_text.h"
#include "resources/dialog_template.h"
#include "runtime/text_encoding.h"

namespace tessarine {

namespace {

// The platform's predefined dialog class, "#32770".
constexpr ATOM PlatformDialogClassAtom = 0x8002;

static_assert(sizeof(INITCOMMONCONTROLSEX) == 8, "the common-controls request is two 32-bit fields");

class Win32Dialog final : public DialogInterface {
 public:
  explicit Win32Dialog(HWND window) : window_(window) {}

  std::uint32_t TextLength(int controlId) override {
    const int length = GetWindowTextLengthA(GetDlgItem(window_, controlId));
    return length > 0 ? static_cast<std::uint32_t>(length) : 0;
  }

  std::uint32_t ReadText(int controlId, char* buffer, std::uint32_t readLimit) override {
    return GetDlgItemTextA(window_, controlId, buffer, static_cast<int>(readLimit));
  }

  // With UTF-8 as the process code page (the manifest's setting), a text that opens
  // and is not valid UTF-8 was sealed from an 8-bit code page: it is shown as its
  // Windows-1252 reading. A Windows that ignores the setting shows the bytes in its
  // own code page, as before.
  void ReplaceText(int controlId, const char* text) override {
    Replacement replacement = {window_, controlId};
    if (GetACP() == CP_UTF8) {
      ShowAsUtf8(text, SetBoxText, &replacement);
    } else {
      SetBoxText(text, &replacement);
    }
  }

 private:
  struct Replacement {
    HWND window;
    int controlId;
  };

  static void SetBoxText(const char* text, void* context) {
    const auto* replacement = static_cast<const Replacement*>(context);
    ReplaceTextUndoably(replacement->window, replacement->controlId, text);
  }

  HWND window_;
};

class Win32DialogCloser final : public DialogCloser {
 public:
  explicit Win32DialogCloser(HWND window) : window_(window) {}
  void EndDialog(int result) override { ::EndDialog(window_, result); }

 private:
  HWND window_;
};

INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
  // The boxes are named for screen readers while the dialog lives; what the dispatch
  // answers stays as it is.
  if (message == WM_INITDIALOG) {
    GiveAccessibleNames(window);
    GuardClipboardOfTextBoxes(window);
  } else if (message == WM_DESTROY) {
    ClearAccessibleNames(window);
  }
  Win32Dialog dialog(window);
  Win32DialogCloser closer(window);
  return AnswerDialogMessage(dialog, closer, message, wParam);
}

class Win32Startup final : public StartupPlatform, private Win32StartupSteps {
 public:
  explicit Win32Startup(HINSTANCE instance) : instance_(instance) {}

  bool PreparePlatform() override { return PrepareDialogClass(*this); }

  int RunDialog() override {
    const CommandKeyFilter commandKeys;
    return static_cast<int>(DialogBoxParamA(instance_, MAKEINTRESOURCEA(ID_MAIN_DIALOG), nullptr, MainDialogProc, 0));
  }

 private:
  // The common controls are loaded here, not imported: an import is resolved before
  // StartCore has limited the search to the system folder, and comctl32 is not one
  // of the libraries that Windows always takes from there.
  void InitCommonControls() override {
    using InitCommonControlsCall = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    const HMODULE commonControls = LoadLibraryW(L"comctl32.dll");
    if (commonControls == nullptr) {
      return;
    }
    const auto initCommonControls = reinterpret_cast<InitCommonControlsCall>(
        reinterpret_cast<void (*)()>(GetProcAddress(commonControls, "InitCommonControlsEx")));
    if (initCommonControls != nullptr) {
      INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES};
      initCommonControls(&controls);
    }
  }

  bool QueryDialogClass() override {
    // The size of the structure this program passes: 80 bytes in a 64-bit build.
    dialogClass_.cbSize = sizeof(dialogClass_);
    return GetClassInfoExA(nullptr, MAKEINTATOM(PlatformDialogClassAtom), &dialogClass_) != 0;
  }

  bool RegisterDialogClass() override {
    // Only these three fields change; everything else keeps the platform's values.
    dialogClass_.hInstance = instance_;
    dialogClass_.hIcon = LoadIconA(instance_, MAKEINTRESOURCEA(ID_APP_ICON));
    dialogClass_.lpszClassName = TESSARINE_CLASS_NAME;
    return RegisterClassExA(&dialogClass_) != 0;
  }

  HINSTANCE instance_;
  WNDCLASSEXA dialogClass_ = {};
};

}  // namespace

}  // namespace tessarine

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  tessarine::StartCore();
  tessarine::Win32Startup platform(instance);
  return tessarine::RunStartup(platform);
}
