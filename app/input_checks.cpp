#include "app/input_checks.h"

#include "app/pasted_blocks.h"
#include "armor/armored_text.h"
#include "resources/control_ids.h"
#include "runtime/bounded_text.h"
#include "runtime/heap.h"
#include "runtime/secure_fill.h"
#include "runtime/text_encoding.h"

namespace tessarine {

namespace {

enum class LengthRule { PlainText, EncryptedText, Password, PassCode };

struct InputCheck {
  int controlId;
  LengthRule rule;
  const char* format;
  const char* bytesFormat;
};

constexpr InputCheck PlainTextCheck = {ID_PLAIN_TEXT, LengthRule::PlainText, CheckPlainTextFormat,
                                       CheckPlainTextBytesFormat};
constexpr InputCheck EncryptedTextCheck = {ID_ENCRYPTED_TEXT, LengthRule::EncryptedText, CheckEncryptedTextFormat,
                                           CheckEncryptedTextBytesFormat};
constexpr InputCheck PasswordCheck = {ID_PASSWORD, LengthRule::Password, CheckPasswordFormat,
                                      CheckPasswordBytesFormat};
constexpr InputCheck PassCodeCheck = {ID_PASSCODE, LengthRule::PassCode, CheckPassCodeFormat,
                                      CheckPassCodeBytesFormat};

bool Accepted(LengthRule rule, std::size_t length) {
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

// What a message says: the bytes counted and the characters they spell.
struct Count {
  std::size_t bytes;
  std::size_t characters;
};

// The known message when the bytes are the characters; otherwise both counts, in
// two passes (the first leaves "%u" for the characters). Counts beyond 32 bits are
// clamped: no box the checks measure comes near them.
void FormatCheckMessage(const InputCheck& check, Count count, char (&message)[CheckMessageBufferSize]) {
  const auto clamp = [](std::size_t value) {
    return static_cast<std::uint32_t>(value > UINT32_MAX ? UINT32_MAX : value);
  };
  if (count.bytes == count.characters) {
    BoundedFormatUnsigned(message, CheckMessageCapacity, check.format, clamp(count.bytes));
    return;
  }
  char bytesExpanded[CheckMessageBufferSize] = {};
  BoundedFormatUnsigned(bytesExpanded, CheckMessageCapacity, check.bytesFormat, clamp(count.bytes));
  BoundedFormatUnsigned(message, CheckMessageCapacity, bytesExpanded, clamp(count.characters));
  SecureZero(bytesExpanded, sizeof bytesExpanded);
}

// The longest refused text whose characters are counted.
constexpr std::uint32_t CountedTextMaximum = 256 * 1024;

// The characters of a box's text of length bytes, read whole into a buffer of the
// command heap and wiped at once; the bytes themselves when it cannot be had.
std::size_t CountBoxCharacters(DialogInterface& dialog, int controlId, std::uint32_t length) {
  // A text beyond the locked arena's room would be copied to the ordinary heap: it
  // is counted in bytes instead.
  if (length == 0 || length > CountedTextMaximum) {
    return length;
  }
  const std::size_t size = static_cast<std::size_t>(length) + 1;
  auto* text = static_cast<char*>(HeapAllocateZeroed(size));
  if (text == nullptr) {
    return length;
  }
  const std::uint32_t read = dialog.ReadText(controlId, text, length + 1);
  const std::size_t characters = read == length ? CharacterCount(text, read) : length;
  WipeAndFree(text, size);
  return characters;
}

// Both readings of a typed credential, measured. A credential too long to have
// readings is counted as it stands in its box, and passes in neither.
struct MeasuredCredential {
  Count first;
  Count other;
  bool firstPasses;
  bool otherPasses;
  bool otherDiffers;
  bool typedPasses;
  bool typedDiffers;
};

MeasuredCredential MeasureReadings(const InputCheck& check, const char* typed, std::size_t length) {
  CredentialBytes first = {};
  CredentialBytes other = {};
  ReadCredential(typed, length, CredentialReading::First, nullptr, 0, &first);
  ReadCredential(typed, length, CredentialReading::Other, nullptr, 0, &other);
  return {{first.length, first.characters}, {other.length, other.characters}, Accepted(check.rule, first.length),
          Accepted(check.rule, other.length), first.otherDiffers,
          Accepted(check.rule, length), first.typedDiffers};
}

MeasuredCredential MeasureCredential(DialogInterface& dialog, const InputCheck& check) {
  const std::uint32_t length = dialog.TextLength(check.controlId);
  if (length > CredentialTypedMaximum) {
    const Count typed = {length, CountBoxCharacters(dialog, check.controlId, length)};
    return {typed, typed, false, false, false, false, false};
  }
  char typed[CredentialTypedMaximum + 1];
  const std::uint32_t read = dialog.ReadText(check.controlId, typed, length + 1);
  const MeasuredCredential measured = MeasureReadings(check, typed, read);
  SecureZero(typed, sizeof typed);
  return measured;
}

// A paste over the Encrypted-Text limit, from a front end that takes long pastes,
// counts as the block found in it: the armored text of its body, without the quote
// marks, padding and conversation a channel put around it. With several blocks it
// passes (the command says so); with none it counts whole.
std::uint32_t MeasuredPasteLength(DialogInterface& dialog, std::uint32_t length) {
  if (length <= EncryptedTextMaximum || length > EncryptedTextPasteMaximum || !dialog.TakesLongPastes()) {
    return length;
  }
  PastedText pasted = {};
  if (!ReadPastedText(dialog, length, &pasted)) {
    return length;
  }
  ArmorBlockList list;
  ListArmorBlocks(pasted.bytes, pasted.length, &list);
  ReleasePastedText(&pasted);
  const BlockChoice choice = ChoosePastedBlock(list, 0);
  switch (choice.kind) {
    case BlockChoiceKind::One:
      return ArmoredTextLength(list.blocks[choice.index].bodyLetters);
    case BlockChoiceKind::Several:
      return EncryptedTextMaximum;
    case BlockChoiceKind::NoBlock:
      break;
  }
  return length;
}

}  // namespace

int ResultBoxOf(DialogCommand command) {
  return command == DialogCommand::Encrypt ? ID_ENCRYPTED_TEXT : ID_PLAIN_TEXT;
}

bool CheckInputs(DialogInterface& dialog, DialogCommand command, CheckedReadings* readings) {
  char message[CheckMessageBufferSize];
  SecureZero(message, sizeof message);
  const bool decrypt = command == DialogCommand::Decrypt;
  const auto refuse = [&](const InputCheck& check, Count count) {
    FormatCheckMessage(check, count, message);
    dialog.ShowMessage(ResultBoxOf(command), message);
    return false;
  };

  const InputCheck& textCheck = decrypt ? EncryptedTextCheck : PlainTextCheck;
  const std::uint32_t boxLength = dialog.TextLength(textCheck.controlId);
  const std::uint32_t textLength = decrypt ? MeasuredPasteLength(dialog, boxLength) : boxLength;
  if (!Accepted(textCheck.rule, textLength)) {
    // A found block is ASCII: its bytes are its characters.
    return refuse(textCheck, {textLength, textLength == boxLength
                                              ? CountBoxCharacters(dialog, textCheck.controlId, textLength)
                                              : textLength});
  }

  // Encrypt takes the first readings only. Decrypt goes on while either reading
  // passes; when neither of both passes, the message is of the reading that got
  // further, the first one on a tie.
  const MeasuredCredential password = MeasureCredential(dialog, PasswordCheck);
  if (!password.firstPasses &&
      !(decrypt && (password.otherPasses || (password.typedDiffers && password.typedPasses)))) {
    return refuse(PasswordCheck, password.first);
  }
  const MeasuredCredential passCode = MeasureCredential(dialog, PassCodeCheck);
  const bool firstPasses = password.firstPasses && passCode.firstPasses;
  const bool otherPasses = decrypt && (password.otherDiffers || passCode.otherDiffers) && password.otherPasses &&
                           passCode.otherPasses;
  const bool typedPasses = decrypt && (password.typedDiffers || passCode.typedDiffers) && password.typedPasses &&
                           passCode.typedPasses;
  if (!firstPasses && !otherPasses && !typedPasses) {
    return refuse(PassCodeCheck, password.firstPasses ? passCode.first : passCode.other);
  }
  if (readings != nullptr) {
    *readings = {firstPasses, otherPasses, typedPasses};
  }
  return true;
}

bool CheckTypedCredential(DialogCommand command, int controlId, const char* typed, std::size_t length,
                          char (&message)[CheckMessageBufferSize]) {
  SecureZero(message, sizeof message);
  const InputCheck& check = controlId == ID_PASSWORD ? PasswordCheck : PassCodeCheck;
  if (length > CredentialTypedMaximum) {
    FormatCheckMessage(check, {length, CharacterCount(typed, length)}, message);
    return false;
  }
  const MeasuredCredential measured = MeasureReadings(check, typed, length);
  if (measured.firstPasses || (command == DialogCommand::Decrypt &&
                               (measured.otherPasses || (measured.typedDiffers && measured.typedPasses)))) {
    return true;
  }
  FormatCheckMessage(check, measured.first, message);
  return false;
}

}  // namespace tessarine
