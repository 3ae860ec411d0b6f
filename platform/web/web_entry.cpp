// The WebAssembly module of the page: the two commands over a dialog whose
// operations the page's script provides. The module keeps no text between calls;
// every box is read and written through the imports during one command.
#include <cstdint>

#include "app/commands.h"
#include "app/credential_strength.h"
#include "app/dialog.h"
#include "app/sample_credentials.h"
#include "app/start_core.h"
#include "resources/dialog_template.h"
#include "runtime/secure_fill.h"
#include "runtime/text_encoding.h"

#define TESSARINE_IMPORT(name) __attribute__((import_module("tessarine"), import_name(name)))
#define TESSARINE_EXPORT(name) __attribute__((export_name(name)))

extern "C" {
// GetWindowTextLengthA: UTF-8 bytes of the box, every line break counted as CR LF.
TESSARINE_IMPORT("dialog_text_length") std::uint32_t TessarineDialogTextLength(std::int32_t controlId);
// GetDlgItemTextA: at most readLimit - 1 bytes and a NUL into buffer; returns the bytes copied.
TESSARINE_IMPORT("dialog_read_text")
std::uint32_t TessarineDialogReadText(std::int32_t controlId, char* buffer, std::uint32_t readLimit);
// SetDlgItemTextA: the NUL-terminated UTF-8 text replaces the box's content.
TESSARINE_IMPORT("dialog_replace_text") void TessarineDialogReplaceText(std::int32_t controlId, const char* text);
// The NUL-terminated UTF-8 message of a command whose result box is resultBoxId, for
// the page's message area: the box keeps what it holds.
TESSARINE_IMPORT("dialog_show_message")
void TessarineDialogShowMessage(std::int32_t resultBoxId, const char* message);
}

namespace tessarine {

namespace {

class PageDialog : public DialogInterface {
 public:
  std::uint32_t TextLength(int controlId) override { return TessarineDialogTextLength(controlId); }

  std::uint32_t ReadText(int controlId, char* buffer, std::uint32_t readLimit) override {
    return TessarineDialogReadText(controlId, buffer, readLimit);
  }

  // A text that opens and is not valid UTF-8 reaches the page as its Windows-1252
  // reading, converted here by the core, so the page only ever decodes UTF-8.
  void ReplaceText(int controlId, const char* text) override { ShowAsUtf8(text, ReplaceBoxText, &controlId); }

  void ShowMessage(int resultBoxId, const char* message) override {
    ShowAsUtf8(message, ShowMessageText, &resultBoxId);
  }

  // A whole mail thread may be pasted: Decrypt measures the block it finds in it.
  bool TakesLongPastes() override { return true; }

 private:
  static void ReplaceBoxText(const char* utf8, void* controlId) {
    TessarineDialogReplaceText(*static_cast<const int*>(controlId), utf8);
  }
  static void ShowMessageText(const char* utf8, void* resultBoxId) {
    TessarineDialogShowMessage(*static_cast<const int*>(resultBoxId), utf8);
  }
};

// The length that the checks count for a typed Password or PassCode (the bytes of
// the reading that Encrypt seals) in the low 16 bits, the characters they spell in
// the high 16, for the page's live counts. A credential longer than any reading is
// counted in its typed bytes. The copy is wiped before the answer leaves.
std::uint32_t MeasureCredential(DialogInterface& dialog, int controlId) {
  const std::uint32_t typedLength = dialog.TextLength(controlId);
  if (typedLength > CredentialTypedMaximum) {
    const std::uint32_t counted = typedLength > 0xFFFF ? 0xFFFF : typedLength;
    return counted << 16 | counted;
  }
  char typed[CredentialTypedMaximum + 1];
  const std::uint32_t length = dialog.ReadText(controlId, typed, sizeof typed);
  CredentialBytes bytes{};
  ReadCredential(typed, length, CredentialReading::First, nullptr, 0, &bytes);
  SecureFill(typed, WipeByte, sizeof typed);
  return static_cast<std::uint32_t>(bytes.characters) << 16 | static_cast<std::uint32_t>(bytes.length);
}

// The Password box's strength line, kept for the script to read until the next
// estimate; it holds the class and the time, never a character of the Password.
char strengthLine[StrengthTextCapacity];

// The estimate for the Password box as it stands: its class (0 weak, 1 fair, 2
// strong), or -1 when there is none to show (an empty box, or no estimate).
std::int32_t EstimatePasswordBox(DialogInterface& dialog) {
  strengthLine[0] = '\0';
  constexpr std::uint32_t ReadLimit = 256;
  if (dialog.TextLength(ID_PASSWORD) >= ReadLimit) {
    return -1;
  }
  char password[ReadLimit];
  const std::uint32_t length = dialog.ReadText(ID_PASSWORD, password, ReadLimit);
  const PasswordStrength strength = length == 0 ? PasswordStrength{} : EstimatePasswordStrength(password, length);
  SecureFill(password, WipeByte, sizeof password);
  if (!strength.estimated) {
    return -1;
  }
  DescribePasswordStrength(strength, strengthLine, sizeof strengthLine);
  return static_cast<std::int32_t>(strength.strengthClass);
}

// The suggested pair, for the script to take into the boxes itself (the dialog's
// replacement would read a box's new text out as a command's result); the script
// zeroes it as soon as it has read it.
SuggestedCredentials pageSuggestion;

// Start-up of the module, run once by its initialisation export before any command:
// the page is the dialog, so starting the core is all that remains to do.
__attribute__((constructor)) void StartModule() { StartCore(); }

}  // namespace

}  // namespace tessarine

extern "C" {

// Both return the tessarine::CommandResult of the run; the page ignores it.
TESSARINE_EXPORT("encrypt") std::int32_t TessarineEncrypt() {
  tessarine::PageDialog dialog;
  return static_cast<std::int32_t>(tessarine::RunEncryptCommand(dialog));
}

TESSARINE_EXPORT("decrypt") std::int32_t TessarineDecrypt() {
  tessarine::PageDialog dialog;
  return static_cast<std::int32_t>(tessarine::RunDecryptCommand(dialog));
}

// The class of the Password box's text (-1 for none); the line stays at strength_line.
TESSARINE_EXPORT("password_strength") std::int32_t TessarinePasswordStrength() {
  tessarine::PageDialog dialog;
  return tessarine::EstimatePasswordBox(dialog);
}

TESSARINE_EXPORT("strength_line") const char* TessarineStrengthLine() { return tessarine::strengthLine; }

// 1 when a new pair is at suggested_password and suggested_passcode, else 0 (the
// random source failed, and both are empty).
TESSARINE_EXPORT("suggest") std::int32_t TessarineSuggest() {
  char failure[tessarine::SuggestionFailureBufferSize];
  return tessarine::SuggestCredentials(tessarine::pageSuggestion, failure) ? 1 : 0;
}

TESSARINE_EXPORT("suggested_password") char* TessarineSuggestedPassword() {
  return tessarine::pageSuggestion.password;
}

TESSARINE_EXPORT("suggested_passcode") char* TessarineSuggestedPassCode() {
  return tessarine::pageSuggestion.passCode;
}

// The counted length of the Password (ID_PASSWORD) or PassCode (ID_PASSCODE) box, as
// MeasureCredential gives it; 0 for any other box.
TESSARINE_EXPORT("credential_length") std::uint32_t TessarineCredentialLength(std::int32_t controlId) {
  if (controlId != ID_PASSWORD && controlId != ID_PASSCODE) return 0;
  tessarine::PageDialog dialog;
  return tessarine::MeasureCredential(dialog, controlId);
}

// 1 while the Password and PassCode boxes hold the sample credentials, else 0.
TESSARINE_EXPORT("uses_sample_credentials") std::int32_t TessarineUsesSampleCredentials() {
  tessarine::PageDialog dialog;
  return tessarine::HoldsSampleCredentials(dialog) ? 1 : 0;
}

}
