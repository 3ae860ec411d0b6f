#include "platform/win32/clipboard_guard.h"

#include <iterator>

#include "resources/control_ids.h"
#include "runtime/secure_fill.h"

namespace tessarine {

namespace {

constexpr DWORD NotInHistory = 0;  // the value of all three private formats

// The copy this program made, while the clipboard is known to hold it.
bool copyHeld = false;
DWORD copySequence = 0;
UINT_PTR clearTimer = 0;

// A movable global block holding the bytes, for SetClipboardData.
HGLOBAL GlobalHolding(const void* bytes, SIZE_T size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size == 0 ? 1 : size);
  if (block == nullptr) {
    return nullptr;
  }
  void* at = GlobalLock(block);
  if (at == nullptr) {
    GlobalFree(block);
    return nullptr;
  }
  if (size != 0) {
    CopyMemory(at, bytes, size);
  }
  GlobalUnlock(block);
  return block;
}

void SetClipboardBlock(UINT format, HGLOBAL block) {
  if (block != nullptr && SetClipboardData(format, block) == nullptr) {
    GlobalFree(block);
  }
}

// The clipboard is held by another window for a moment now and then.
bool OpenClipboardPatiently(HWND owner) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (OpenClipboard(owner)) {
      return true;
    }
    Sleep(10);
  }
  return false;
}

void ClearIfStillHeld(HWND owner) {
  if (clearTimer != 0) {
    KillTimer(nullptr, clearTimer);
    clearTimer = 0;
  }
  if (copyHeld && GetClipboardSequenceNumber() == copySequence && OpenClipboardPatiently(owner)) {
    EmptyClipboard();
    CloseClipboard();
  }
  copyHeld = false;
}

void CALLBACK ClearTimerElapsed(HWND, UINT, UINT_PTR, DWORD) { ClearIfStillHeld(nullptr); }

// The box's selection onto the clipboard, as the box would put it there, with the
// formats that keep it private. False when nothing is selected or the clipboard
// could not be had.
bool CopySelection(HWND box) {
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const int length = GetWindowTextLengthW(box);
  if (end <= start || length <= 0) {
    return false;
  }
  const SIZE_T bufferBytes = (static_cast<SIZE_T>(length) + 1) * sizeof(wchar_t);
  auto* text = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, bufferBytes));
  if (text == nullptr) {
    return false;
  }
  const int got = GetWindowTextW(box, text, length + 1);
  if (end > static_cast<DWORD>(got)) {
    end = static_cast<DWORD>(got);
  }
  bool copied = false;
  if (start < end && OpenClipboardPatiently(box)) {
    EmptyClipboard();
    text[end] = L'\0';
    SetClipboardBlock(CF_UNICODETEXT, GlobalHolding(text + start, (end - start + 1) * sizeof(wchar_t)));
    SetClipboardBlock(RegisterClipboardFormatW(L"ExcludeClipboardContentFromMonitorProcessing"),
                      GlobalHolding(&NotInHistory, sizeof NotInHistory));
    SetClipboardBlock(RegisterClipboardFormatW(L"CanIncludeInClipboardHistory"),
                      GlobalHolding(&NotInHistory, sizeof NotInHistory));
    SetClipboardBlock(RegisterClipboardFormatW(L"CanUploadToCloudClipboard"),
                      GlobalHolding(&NotInHistory, sizeof NotInHistory));
    CloseClipboard();
    copySequence = GetClipboardSequenceNumber();
    copyHeld = true;
    if (clearTimer != 0) {
      KillTimer(nullptr, clearTimer);
    }
    clearTimer = SetTimer(nullptr, 0, ClipboardClearDelayMilliseconds, ClearTimerElapsed);
    copied = true;
  }
  SecureZero(text, bufferBytes);
  HeapFree(GetProcessHeap(), 0, text);
  return copied;
}

// The Encrypted-Text box is left as it is: the armored block is what the seal makes
// public, and a copy of it has to stay until it is pasted.
constexpr int GuardedBoxes[] = {ID_PASSWORD, ID_PASSCODE, ID_PLAIN_TEXT};

// Each guarded box with the window procedure it had, which gets every other message.
// Subclassed by hand rather than through comctl32, which the program does not import.
struct GuardedBox {
  HWND box;
  WNDPROC original;
};
GuardedBox guardedBoxes[std::size(GuardedBoxes)] = {};

WNDPROC OriginalProcedureOf(HWND box) {
  for (const GuardedBox& guarded : guardedBoxes) {
    if (guarded.box == box) {
      return guarded.original;
    }
  }
  return DefWindowProcW;
}

LRESULT CALLBACK GuardedBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  const WNDPROC original = OriginalProcedureOf(box);
  switch (message) {
    case WM_COPY:
    case WM_CUT: {
      // A password box copies nothing, as the edit control itself refuses.
      if ((GetWindowLongW(box, GWL_STYLE) & ES_PASSWORD) != 0) {
        return 0;
      }
      if (CopySelection(box) && message == WM_CUT && (GetWindowLongW(box, GWL_STYLE) & ES_READONLY) == 0) {
        SendMessageW(box, WM_CLEAR, 0, 0);
      }
      return 0;
    }
    case WM_NCDESTROY:
      SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
      for (GuardedBox& guarded : guardedBoxes) {
        if (guarded.box == box) {
          guarded = {};
        }
      }
      // The dialog is closing: what it copied goes with it.
      ClearIfStillHeld(nullptr);
      break;
    default:
      break;
  }
  return CallWindowProcW(original, box, message, wParam, lParam);
}

}  // namespace

void GuardClipboardOfTextBoxes(HWND dialog) {
  for (std::size_t i = 0; i < std::size(GuardedBoxes); ++i) {
    if (const HWND control = GetDlgItem(dialog, GuardedBoxes[i])) {
      guardedBoxes[i].box = control;
      guardedBoxes[i].original = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GuardedBoxProc)));
    }
  }
}

}  // namespace tessarine
