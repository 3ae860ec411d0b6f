#include "app/input_checks.h"

#include "resources/control_ids.h"
#include "runtime/bounded_text.h"
#include "runtime/secure_fill.h"

namespace tessarine {

namespace {

enum class LengthRule { PlainText, EncryptedText, Password, PassCode };

struct InputCheck {
  int controlId;
  LengthRule rule;
  const char* format;
};

bool Accepted(LengthRule rule, std::uint32_t length) {
  switch (rule) {
    case LengthRule::PlainText:
      return length != 0 && length <= PlainTextMaximum;
    case LengthRule::EncryptedText:
      return length != 0 && length <= EncryptedTextMaximum;
    case LengthRule::Password:
      // Unsigned: lengths 0 to 7 wrap round and fail with the long ones.
      return length - PasswordMinimum <= PasswordMaximum - PasswordMinimum;
    case LengthRule::PassCode:
      return length == PassCodeLength;
  }
  return false;
}

}  // namespace

int ResultBoxOf(DialogCommand command) {
  return command == DialogCommand::Encrypt ? ID_ENCRYPTED_TEXT : ID_PLAIN_TEXT;
}

bool CheckInputs(DialogInterface& dialog, DialogCommand command) {
  char message[CheckMessageBufferSize];
  SecureZero(message, sizeof message);
  const InputCheck textCheck = command == DialogCommand::Encrypt
                                   ? InputCheck{ID_PLAIN_TEXT, LengthRule::PlainText, CheckPlainTextFormat}
                                   : InputCheck{ID_ENCRYPTED_TEXT, LengthRule::EncryptedText, CheckEncryptedTextFormat};
  const InputCheck checks[] = {
      textCheck,
      {ID_PASSWORD, LengthRule::Password, CheckPasswordFormat},
      {ID_PASSCODE, LengthRule::PassCode, CheckPassCodeFormat},
  };
  for (const InputCheck& check : checks) {
    const std::uint32_t length = dialog.TextLength(check.controlId);
    if (!Accepted(check.rule, length)) {
      BoundedFormatUnsigned(message, CheckMessageCapacity, check.format, length);
      dialog.ReplaceText(ResultBoxOf(command), message);
      return false;
    }
  }
  return true;
}

}  // namespace tessarine
