#include "platform/win32/command_keys.h"

#include "app/command_keys.h"
#include "resources/dialog_template.h"

namespace tessarine {

namespace {

constexpr LPARAM KeyWasDown = LPARAM{1} << 30;

bool KeyIsDown(int virtualKey) { return GetKeyState(virtualKey) < 0; }

bool IsMainDialog(HWND window) {
  char className[64] = {};
  return window != nullptr && GetClassNameA(window, className, sizeof(className)) != 0 &&
         lstrcmpiA(className, TESSARINE_CLASS_NAME) == 0;
}

// True when the message was Ctrl+Enter in a large box and has been used up: the
// box's button is pressed once per press (a held key repeats nothing), and the
// edit control never sees the key, so no line break is typed.
bool RunsACommand(const MSG& message) {
  if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN || !KeyIsDown(VK_CONTROL) ||
      KeyIsDown(VK_MENU)) {
    return false;
  }
  const int button = CommandButtonOfBox(GetDlgCtrlID(message.hwnd));
  const HWND dialog = GetParent(message.hwnd);
  if (button == 0 || !IsMainDialog(dialog)) {
    return false;
  }
  if ((message.lParam & KeyWasDown) == 0) {
    // The same WM_COMMAND a click sends, through the dialog procedure's dispatch.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
  }
  return true;
}

bool IsTextBox(int controlId) {
  return controlId == ID_PASSWORD || controlId == ID_PASSCODE || controlId == ID_PLAIN_TEXT ||
         controlId == ID_ENCRYPTED_TEXT;
}

// True when the message was Ctrl+A in one of the four boxes and has been used up: the
// whole box is selected, as the edit controls without visual styles do not do
// themselves, and no control character reaches the box.
bool SelectsAll(const MSG& message) {
  if (message.message != WM_KEYDOWN || message.wParam != 'A' || !KeyIsDown(VK_CONTROL) || KeyIsDown(VK_MENU) ||
      !IsTextBox(GetDlgCtrlID(message.hwnd)) || !IsMainDialog(GetParent(message.hwnd))) {
    return false;
  }
  SendMessageA(message.hwnd, EM_SETSEL, 0, -1);
  return true;
}

LRESULT CALLBACK FilterDialogMessage(int code, WPARAM wParam, LPARAM lParam) {
  if (code == MSGF_DIALOGBOX) {
    const MSG& message = *reinterpret_cast<const MSG*>(lParam);
    if (RunsACommand(message) || SelectsAll(message)) {
      return TRUE;
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

CommandKeyFilter::CommandKeyFilter()
    : hook_(SetWindowsHookExA(WH_MSGFILTER, FilterDialogMessage, nullptr, GetCurrentThreadId())) {}

CommandKeyFilter::~CommandKeyFilter() {
  if (hook_ != nullptr) {
    UnhookWindowsHookEx(hook_);
  }
}

}  // namespace tessarine
