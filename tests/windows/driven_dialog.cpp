/*
 * Starts the real program as a separate process and works its dialog from outside with window
 * messages. Start comes first: it fills in the process, window and thread that the other methods
 * use. Sent messages have a time limit, so a program that hangs makes a test fail instead of
 * blocking it. Key presses and the close request are posted, so their callers have to wait for the
 * effect. The destructor releases a held key and ends a program that is still running.
 */
#include "tests/windows/driven_dialog.h"

#include <vector>

#include "resources/dialog_template.h"

namespace tessarine::windows_test {

namespace {

// Wine's first start of a program can be slow; a command is a few SHA-256 runs.
constexpr DWORD StartWaitMilliseconds = 60000;
constexpr DWORD PollMilliseconds = 50;
constexpr UINT MessageWaitMilliseconds = 120000;
constexpr DWORD ExitWaitMilliseconds = 30000;
constexpr DWORD ChangeWaitMilliseconds = 30000;

struct WindowSearch {
  DWORD processId;
  HWND found;
};

// EnumWindows calls this for each top-level window until it returns FALSE. Process and class must
// both match, so the dialog of another running copy is not taken.
BOOL CALLBACK FindDialogOfProcess(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<WindowSearch*>(parameter);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  char className[64] = {};
  GetClassNameA(window, className, sizeof(className));
  if (processId == search->processId && lstrcmpA(className, TESSARINE_CLASS_NAME) == 0) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

std::string WindowsPath(const std::string& path) {
  // Wine shows the Unix root as drive Z:, so "/build/a.exe" becomes "Z:\build\a.exe". Paths that
  // do not start with '/' are returned unchanged.
  if (path.empty() || path[0] != '/') return path;
  std::string windowsPath = "Z:" + path;
  for (char& ch : windowsPath) {
    if (ch == '/') ch = '\\';
  }
  return windowsPath;
}

// The build names the program by its Unix path.
std::string ProgramPath() { return WindowsPath(TESSARINE_PROGRAM_PATH); }

std::wstring WideFromUtf8(const std::string& text) {
  if (text.empty()) return std::wstring();
  // The first call only measures and the second converts. The size is passed explicitly, so no
  // terminator is counted and a NUL inside the text is kept. Empty text has returned before this,
  // because the function rejects a length of 0.
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::string Utf8FromWide(const std::wstring& text) {
  if (text.empty()) return std::string();
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), length, nullptr, nullptr);
  return utf8;
}

DrivenDialog::~DrivenDialog() {
  ReleaseControlKey();
  if (process_.hProcess != nullptr) {
    // Only a program that has not ended by itself is terminated; the wait lets it be gone before
    // the next test starts. After a failed CreateProcess there is no handle and nothing to do.
    if (Running()) {
      TerminateProcess(process_.hProcess, 1);
      WaitForSingleObject(process_.hProcess, ExitWaitMilliseconds);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
}

bool DrivenDialog::Start() {
  std::string path = ProgramPath();
  // CreateProcess takes a writable command line, so the path goes into a buffer of its own with a
  // terminator.
  std::vector<char> commandLine(path.begin(), path.end());
  commandLine.push_back('\0');
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  if (!CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process_)) {
    return false;
  }
  // Looks every 50 ms, at most 60000 / 50 = 1200 times. A window that exists but is not yet
  // visible does not count as found.
  for (DWORD waited = 0; waited < StartWaitMilliseconds; waited += PollMilliseconds) {
    WindowSearch search = {process_.dwProcessId, nullptr};
    EnumWindows(FindDialogOfProcess, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr && IsWindowVisible(search.found)) {
      dialog_ = search.found;
      threadId_ = GetWindowThreadProcessId(dialog_, nullptr);
      // The dialog shows itself while it is being made; a message round trip
      // returns only once its thread waits in the modal loop, focus given.
      Send(WM_NULL, 0, 0);
      return true;
    }
    // A program that has already ended will show no dialog, so there is no point in using up the
    // full wait.
    if (!Running()) return false;
    Sleep(PollMilliseconds);
  }
  return false;
}

LRESULT DrivenDialog::Send(UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  // On a timeout or a failed send the result stays 0, which the caller cannot tell from a reply of
  // 0.
  SendMessageTimeoutA(dialog_, message, wParam, lParam, SMTO_NORMAL, MessageWaitMilliseconds, &result);
  return static_cast<LRESULT>(result);
}

LRESULT DrivenDialog::SendTo(int controlId, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  SendMessageTimeoutA(Control(controlId), message, wParam, lParam, SMTO_NORMAL, MessageWaitMilliseconds, &result);
  return static_cast<LRESULT>(result);
}

// Makes Ctrl look pressed to the program. Key state belongs to a thread's input, so this thread
// first joins its input to the dialog's thread; inputAttached_ keeps a second call from joining
// again.
void DrivenDialog::HoldControlKey() {
  if (!inputAttached_) {
    inputAttached_ = AttachThreadInput(GetCurrentThreadId(), threadId_, TRUE) != 0;
  }
  BYTE keys[256] = {};
  // Starts from the current state so that only Ctrl changes. The bit 0x80 means that a key is
  // down.
  GetKeyboardState(keys);
  keys[VK_CONTROL] = keys[VK_LCONTROL] = 0x80;
  SetKeyboardState(keys);
}

void DrivenDialog::ReleaseControlKey() {
  if (!inputAttached_) return;
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_CONTROL] = keys[VK_LCONTROL] = 0;
  // Has to happen before detaching: afterwards the change would reach only this thread, and the
  // program would still see Ctrl held.
  SetKeyboardState(keys);
  AttachThreadInput(GetCurrentThreadId(), threadId_, FALSE);
  inputAttached_ = false;
}

void DrivenDialog::PostKeyPress(int controlId, WPARAM virtualKey) {
  // A key message carries the repeat count in the low 16 bits and the scan code from bit 16; a
  // release also sets bits 30 and 31. Tab, with scan code 0x0F, gives 0x000F0001 down and
  // 0xC00F0001 up. Posting sends the keys through the program's message loop, as real ones go.
  const LPARAM scanCode = static_cast<LPARAM>(MapVirtualKeyA(static_cast<UINT>(virtualKey), MAPVK_VK_TO_VSC)) << 16;
  PostMessageA(Control(controlId), WM_KEYDOWN, virtualKey, 1 | scanCode);
  PostMessageA(Control(controlId), WM_KEYUP, virtualKey, 1 | scanCode | (LPARAM{3} << 30));
}

// For use after a posted key, which returns before the program has acted. The caller takes the
// text beforehand; a result identical to it counts as no change and gives false after 30 seconds.
bool DrivenDialog::WaitForChange(int controlId, const std::string& before) {
  for (DWORD waited = 0; waited < ChangeWaitMilliseconds; waited += PollMilliseconds) {
    if (Text(controlId) != before) return true;
    Sleep(PollMilliseconds);
  }
  return false;
}

void DrivenDialog::Type(int controlId, const std::string& text) {
  DWORD_PTR result = 0;
  SendMessageTimeoutA(Window(controlId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_NORMAL,
                      MessageWaitMilliseconds, &result);
}

std::string DrivenDialog::Text(int controlId) {
  const HWND window = Window(controlId);
  DWORD_PTR length = 0;
  SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, MessageWaitMilliseconds, &length);
  // WM_GETTEXT counts the terminator in the buffer size, hence the one extra. The length may be an
  // overestimate, so the string is built from the number of characters actually copied. If both
  // sends fail, the result is empty.
  std::vector<char> buffer(length + 1, '\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutA(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()), SMTO_NORMAL,
                      MessageWaitMilliseconds, &copied);
  return std::string(buffer.data(), copied);
}

// The wide call carries characters that the ANSI code page used by Type may not have.
void DrivenDialog::TypeWide(int controlId, const std::wstring& text) {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(Window(controlId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_NORMAL,
                      MessageWaitMilliseconds, &result);
}

std::wstring DrivenDialog::TextWide(int controlId) {
  const HWND window = Window(controlId);
  DWORD_PTR length = 0;
  SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, MessageWaitMilliseconds, &length);
  std::vector<wchar_t> buffer(length + 1, L'\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()), SMTO_NORMAL,
                      MessageWaitMilliseconds, &copied);
  return std::wstring(buffer.data(), copied);
}

void DrivenDialog::Click(int controlId) {
  DWORD_PTR result = 0;
  // Sent rather than posted, so the button's command has been handled when this returns, unless
  // the time limit runs out first.
  SendMessageTimeoutA(Control(controlId), BM_CLICK, 0, 0, SMTO_NORMAL, MessageWaitMilliseconds, &result);
}

// An lParam of 0 means that no control sent the command, as with a menu item or an accelerator.
void DrivenDialog::Command(WPARAM wParam) { Send(WM_COMMAND, wParam, 0); }

long DrivenDialog::CloseAndWait() {
  PostMessageA(dialog_, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process_.hProcess, ExitWaitMilliseconds) != WAIT_OBJECT_0) {
    // Tells a program that did not end within 30 seconds from its exit codes. It is left running
    // for the destructor to end.
    return -2;
  }
  DWORD exitCode = 0;
  GetExitCodeProcess(process_.hProcess, &exitCode);
  return static_cast<long>(exitCode);
}

bool DrivenDialog::Running() const {
  // A wait of 0 ms only asks: a process handle is signalled once the process has ended, so a
  // timeout means that it still runs. This is false before a successful Start.
  return process_.hProcess != nullptr && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

}  // namespace tessarine::windows_test
