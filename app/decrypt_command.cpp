#include <cstring>

#include "app/command_buffers.h"
#include "app/commands.h"
#include "armor/armored_text.h"
#include "armor/block_finder.h"
#include "armor/radix64.h"
#include "envelope/passcode_layer.h"
#include "envelope/password_layer.h"
#include "resources/dialog_template.h"
#include "runtime/bounded_text.h"
#include "runtime/secure_fill.h"
#include "runtime/text_encoding.h"

namespace tessarine {

namespace {

constexpr std::size_t DecryptBodyBufferSize = 30048;
constexpr std::size_t DecryptPasteBufferSize = 30048;
constexpr std::uint32_t DecryptPasteReadLimit = 30048;
constexpr std::uint32_t DecryptBodyCapacity = 30047;

// A final partial row takes 16 bytes all the same: the zeros behind the decoded
// bytes, or what the decoder wrote for its last, incomplete group.
std::uint32_t SplitIntoRows(const std::uint8_t* decoded, std::uint32_t decodedLength, BlockTable table) {
  std::uint32_t rowCount = 0;
  while (rowCount * BlockSize < decodedLength) {
    std::memcpy(table[rowCount], decoded + rowCount * BlockSize, BlockSize);
    ++rowCount;
  }
  return rowCount;
}

// Replaces the UTF-8 credential in its buffer by its Windows-1252 bytes, the rest of
// the buffer zeroed. False, with the buffer left to the final wipe, when a character
// has no Windows-1252 byte; *changed tells whether it held one beyond ASCII.
bool CredentialToWindows1252(char* credential, std::size_t bufferSize, bool* changed) {
  const std::size_t length = TextLength(credential);
  std::size_t converted = 0;
  if (Utf8ToWindows1252(credential, length, credential, length, &converted) != Windows1252Conversion::Converted) {
    return false;
  }
  SecureZero(credential + converted, bufferSize - converted);
  *changed = *changed || converted != length;
  return true;
}

// Splits the decoded bytes into rows and opens them, once more with the credentials'
// Windows-1252 bytes when those differ; the body buffer then holds the text or the
// message. A body whose spare bits are set is refused as altered without a
// derivation: no Tessarine writes one, so a character of it was changed.
int OpenDecodedRows(CommandBuffers& buffers, const std::uint8_t* decoded, std::uint32_t decodedLength,
                    bool spareBitsClear, std::uint32_t* rowCount) {
  char* body = buffers.buffer[FirstTextBuffer];
  char* password = buffers.buffer[PasswordBuffer];
  char* passCode = buffers.buffer[PassCodeBuffer];
  char* keyString = buffers.buffer[KeyStringBuffer];
  *rowCount = SplitIntoRows(decoded, decodedLength, buffers.table);
  if (!spareBitsClear) {
    BoundedCopy(body, *rowCount < PasswordLayerMinimumRows ? PasswordLayerTooShortText : PasswordLayerAlteredText,
                DecryptBodyCapacity);
    return -1;
  }
  RemovePassCodeLayer(buffers.table, *rowCount, password, passCode, keyString);
  int opened = OpenPasswordLayer(buffers.table, body, password, *rowCount, DecryptBodyCapacity);

  // A block sealed on a Windows of an 8-bit code page carries the Windows-1252 bytes
  // of its credentials. When they differ from the UTF-8 ones, the rows are split
  // again from the decoded bytes, which nothing has changed, and opened once more;
  // the body buffer then holds the second try's text or message.
  bool changed = false;
  if (opened != 0 && *rowCount >= PasswordLayerMinimumRows &&
      CredentialToWindows1252(password, PasswordBufferSize, &changed) &&
      CredentialToWindows1252(passCode, PassCodeBufferSize, &changed) && changed) {
    SplitIntoRows(decoded, decodedLength, buffers.table);
    RemovePassCodeLayer(buffers.table, *rowCount, password, passCode, keyString);
    opened = OpenPasswordLayer(buffers.table, body, password, *rowCount, DecryptBodyCapacity);
  }
  return opened;
}

// The tolerant reading, for a paste whose strict reading did not open and whose
// found body is another one: the box and the credentials are read again as typed
// (the second try may have changed the credentials' bytes), the found body replaces
// the strict one, and it is decoded and opened the same way.
int OpenFoundBody(DialogInterface& dialog, CommandBuffers& buffers, std::uint32_t* rowCount) {
  char* body = buffers.buffer[FirstTextBuffer];
  char* paste = buffers.buffer[SecondTextBuffer];
  SecureZero(buffers.buffer[PasswordBuffer], PasswordBufferSize);
  SecureZero(buffers.buffer[PassCodeBuffer], PassCodeBufferSize);
  dialog.ReadText(ID_PASSWORD, buffers.buffer[PasswordBuffer], PasswordReadLimit);
  dialog.ReadText(ID_PASSCODE, buffers.buffer[PassCodeBuffer], PassCodeReadLimit);
  SecureZero(paste, DecryptPasteBufferSize);
  dialog.ReadText(ID_ENCRYPTED_TEXT, paste, DecryptPasteReadLimit);
  SecureZero(body, DecryptBodyBufferSize);
  FindArmorBody(paste, static_cast<std::uint32_t>(TextLength(paste)), body, DecryptBodyCapacity);
  SecureZero(paste, DecryptPasteBufferSize);
  auto* decoded = reinterpret_cast<std::uint8_t*>(paste);
  std::uint32_t decodedLength = 0;
  const bool spareBitsClear = DecodeRadix64(body, decoded, &decodedLength);
  return OpenDecodedRows(buffers, decoded, decodedLength, spareBitsClear, rowCount);
}

}  // namespace

CommandResult RunDecryptCommand(DialogInterface& dialog) {
  CommandBuffers buffers;
  const CommandResult started =
      StartCommand(dialog, DialogCommand::Decrypt, {DecryptBodyBufferSize, DecryptPasteBufferSize}, buffers);
  if (started != CommandResult::Done) {
    return started;
  }
  char* body = buffers.buffer[FirstTextBuffer];
  char* paste = buffers.buffer[SecondTextBuffer];

  dialog.ReadText(ID_ENCRYPTED_TEXT, paste, DecryptPasteReadLimit);

  ExtractArmorBody(paste, body, DecryptBodyCapacity);
  // Decided while both readings are at hand; the found body is opened only when the
  // strict one does not open, and only when it is another body.
  const bool anotherBodyFound =
      FoundArmorBodyDiffers(paste, static_cast<std::uint32_t>(TextLength(paste)), body, DecryptBodyCapacity);
  SecureZero(paste, DecryptPasteBufferSize);
  auto* decoded = reinterpret_cast<std::uint8_t*>(paste);
  std::uint32_t decodedLength = 0;
  const bool spareBitsClear = DecodeRadix64(body, decoded, &decodedLength);

  std::uint32_t rowCount = 0;
  int opened = OpenDecodedRows(buffers, decoded, decodedLength, spareBitsClear, &rowCount);
  if (opened != 0 && anotherBodyFound) {
    opened = OpenFoundBody(dialog, buffers, &rowCount);
  }
  dialog.ReplaceText(ID_PLAIN_TEXT, body);

  const CommandResult result = opened == 0                                ? CommandResult::Done
                               : rowCount < PasswordLayerMinimumRows ? CommandResult::TooShort
                                                                          : CommandResult::Altered;
  ReleaseCommandBuffers(buffers);
  return result;
}

}  // namespace tessarine
