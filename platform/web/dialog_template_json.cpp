// Prints the dialog template as JSON for the page, so that the page draws the same
// controls, texts, rectangles, kinds and flags as the other windows. Built for the build
// machine and run by platform/web/build.sh.
#include <cstdint>
#include <cstdio>

#include "app/input_checks.h"
#include "app/sample_credentials.h"
#include "resources/accessible_names.h"
#include "resources/dialog_template.h"

namespace {

using tessarine::DialogControlKind;

// A JSON string that may stand inside an HTML script element: besides quotes,
// backslashes and control characters, '<', '>' and '&' are written as escapes.
void PrintString(const char* text) {
  std::putchar('"');
  for (const char* p = text; *p != '\0'; ++p) {
    const auto ch = static_cast<unsigned char>(*p);
    if (ch == '"' || ch == '\\') {
      std::printf("\\%c", ch);
    } else if (ch < 0x20 || ch == '<' || ch == '>' || ch == '&') {
      std::printf("\\u%04x", ch);
    } else {
      std::putchar(ch);
    }
  }
  std::putchar('"');
}

const char* KindName(DialogControlKind kind) {
  switch (kind) {
    case DialogControlKind::SingleLine:
      return "SingleLine";
    case DialogControlKind::Masked:
      return "Masked";
    case DialogControlKind::MultiLine:
      return "MultiLine";
    case DialogControlKind::Button:
      return "Button";
    case DialogControlKind::Label:
      return "Label";
  }
  return "";
}

// The name a screen reader gives the box, or nullptr for a control named by its text.
const char* AccessibleNameOf(int controlId) {
  for (const auto& box : tessarine::AccessibleBoxNames) {
    if (box.controlId == controlId) return box.name;
  }
  return nullptr;
}

struct NamedValue {
  const char* name;
  std::uint32_t value;
};

#define TESSARINE_NAMED(name) {#name, static_cast<std::uint32_t>(name)}

constexpr NamedValue Ids[] = {
    TESSARINE_NAMED(ID_MAIN_DIALOG),    TESSARINE_NAMED(ID_ENCRYPT_BUTTON), TESSARINE_NAMED(ID_PLAIN_TEXT),
    TESSARINE_NAMED(ID_DECRYPT_BUTTON), TESSARINE_NAMED(ID_ENCRYPTED_TEXT), TESSARINE_NAMED(ID_PASSWORD_LABEL),
    TESSARINE_NAMED(ID_PASSWORD),       TESSARINE_NAMED(ID_PASSCODE),       TESSARINE_NAMED(ID_PASSCODE_LABEL),
};

// The flags by the names the page uses.
constexpr NamedValue Flags[] = {
    {"inTabOrder", tessarine::DialogControlInTabOrder},
    {"bordered", tessarine::DialogControlBordered},
    {"verticalScrollBar", tessarine::DialogControlVerticalScrollBar},
    {"textCentredVertically", tessarine::DialogControlTextCentredVertically},
};

void PrintNamedValues(const char* key, const NamedValue* values, std::size_t count) {
  std::printf("  \"%s\": {", key);
  for (std::size_t i = 0; i < count; ++i) {
    std::printf("%s\"%s\": %u", i == 0 ? "" : ", ", values[i].name, values[i].value);
  }
  std::printf("},\n");
}

}  // namespace

int main() {
  const auto& dialog = tessarine::MainDialogTemplate;
  std::printf("{\n  \"caption\": ");
  PrintString(dialog.caption);
  std::printf(",\n  \"fontName\": ");
  PrintString(dialog.fontName);
  std::printf(",\n  \"fontPoints\": %d,\n", dialog.fontPoints);
  std::printf("  \"sampleCredentialsWarning\": ");
  PrintString(tessarine::SampleCredentialsWarning);
  std::printf(",\n");
  // The checks' limits, for the page's live counts.
  std::printf("  \"limits\": {\"plainTextMaximum\": %u, \"encryptedTextMaximum\": %u, \"passwordMinimum\": %u, "
              "\"passwordMaximum\": %u, \"passCodeLength\": %u},\n",
              tessarine::PlainTextMaximum, tessarine::EncryptedTextMaximum, tessarine::PasswordMinimum,
              tessarine::PasswordMaximum, tessarine::PassCodeLength);
  std::printf("  \"x\": %d, \"y\": %d, \"width\": %d, \"height\": %d,\n", dialog.x, dialog.y, dialog.width,
              dialog.height);
  PrintNamedValues("ids", Ids, sizeof Ids / sizeof Ids[0]);
  PrintNamedValues("flags", Flags, sizeof Flags / sizeof Flags[0]);
  std::printf("  \"controls\": [\n");
  bool first = true;
  for (const auto& control : tessarine::DialogControls) {
    std::printf("%s    {\"id\": %d, \"kind\": \"%s\", \"text\": ", first ? "" : ",\n", control.id,
                KindName(control.kind));
    PrintString(control.text);
    if (const char* name = AccessibleNameOf(control.id)) {
      std::printf(", \"accessibleName\": ");
      PrintString(name);
    }
    std::printf(", \"x\": %d, \"y\": %d, \"width\": %d, \"height\": %d, \"flags\": %u}", control.x, control.y,
                control.width, control.height, control.flags);
    first = false;
  }
  std::printf("\n  ]\n}\n");
  return 0;
}
