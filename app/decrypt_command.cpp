#include <cstring>

#include "app/command_buffers.h"
#include "app/commands.h"
#include "armor/armored_text.h"
#include "armor/block_finder.h"
#include "armor/radix64.h"
#include "envelope/passcode_layer.h"
#include "envelope/password_layer.h"
#include "resources/control_ids.h"
#include "runtime/bounded_text.h"
#include "runtime/secure_fill.h"

namespace tessarine {

namespace {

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

// Removes both layers from the rows under the credentials in their buffers; the body
// buffer then holds the text or the layer's message.
int RemoveLayers(DecryptBuffers& buffers, std::uint32_t rowCount) {
  const CredentialBuffers& credentials = buffers.credentials;
  RemovePassCodeLayer(buffers.table, rowCount, credentials.password.bytes, credentials.passCode.bytes,
                      credentials.keyString.bytes);
  return OpenPasswordLayer(buffers.table, buffers.body.bytes, credentials.password.bytes, rowCount,
                           DecryptBodyCapacity);
}

// The second try: a credential beyond ASCII has two readings, its Windows-1252 bytes
// (as an 8-bit Windows seals it) and its UTF-8 bytes (as the earlier builds did).
// When both passed the checks and the first did not open the block, the other one
// is read into the credential buffers and the rows, split again from the decoded
// bytes that nothing has changed, are opened once more.
int TryTheOtherReading(DialogInterface& dialog, const std::uint8_t* decoded, std::uint32_t decodedLength,
                       DecryptBuffers& buffers) {
  ReadCredentials(dialog, CredentialReading::Other, buffers.credentials);
  return RemoveLayers(buffers, SplitIntoRows(decoded, decodedLength, buffers.table));
}

// Splits the decoded bytes into rows and opens them, once more in the other reading
// of the credentials when that differs and passed the checks; the body buffer then
// holds the text or the message. A body whose spare bits are set is refused as
// altered without a derivation: no Tessarine writes one, so a character of it was
// changed.
int OpenDecodedRows(DialogInterface& dialog, DecryptBuffers& buffers, const std::uint8_t* decoded,
                    std::uint32_t decodedLength, bool spareBitsClear, std::uint32_t* rowCount) {
  *rowCount = SplitIntoRows(decoded, decodedLength, buffers.table);
  if (!spareBitsClear) {
    BoundedCopy(buffers.body.bytes,
                *rowCount < PasswordLayerMinimumRows ? PasswordLayerTooShortText : PasswordLayerAlteredText,
                DecryptBodyCapacity);
    return -1;
  }
  int opened = RemoveLayers(buffers, *rowCount);
  if (opened != 0 && *rowCount >= PasswordLayerMinimumRows && buffers.readings.first && buffers.readings.other) {
    opened = TryTheOtherReading(dialog, decoded, decodedLength, buffers);
  }
  return opened;
}

// The tolerant reading, for a paste whose strict reading did not open and whose
// found body is another one: the box and the credentials are read again (the second
// try may have changed the credentials' bytes), the found body replaces the strict
// one, and it is decoded and opened the same way.
int OpenFoundBody(DialogInterface& dialog, DecryptBuffers& buffers, std::uint32_t* rowCount) {
  char* body = buffers.body.bytes;
  char* paste = buffers.paste.bytes;
  ReadCredentials(dialog, FirstReadingThatPassed(buffers.readings), buffers.credentials);
  SecureZero(paste, DecryptPasteBufferSize);
  dialog.ReadText(ID_ENCRYPTED_TEXT, paste, DecryptPasteReadLimit);
  SecureZero(body, DecryptBodyBufferSize);
  FindArmorBody(paste, static_cast<std::uint32_t>(TextLength(paste)), body, DecryptBodyCapacity);
  SecureZero(paste, DecryptPasteBufferSize);
  auto* decoded = reinterpret_cast<std::uint8_t*>(paste);
  std::uint32_t decodedLength = 0;
  const bool spareBitsClear = DecodeRadix64(body, decoded, &decodedLength);
  return OpenDecodedRows(dialog, buffers, decoded, decodedLength, spareBitsClear, rowCount);
}

}  // namespace

CommandResult RunDecryptCommand(DialogInterface& dialog) {
  DecryptBuffers buffers = {};
  const CommandResult started = StartDecryptCommand(dialog, buffers);
  if (started != CommandResult::Done) {
    return started;
  }
  char* body = buffers.body.bytes;
  char* paste = buffers.paste.bytes;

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
  int opened = OpenDecodedRows(dialog, buffers, decoded, decodedLength, spareBitsClear, &rowCount);
  if (opened != 0 && anotherBodyFound) {
    opened = OpenFoundBody(dialog, buffers, &rowCount);
  }
  if (opened == 0) {
    dialog.ReplaceText(ID_PLAIN_TEXT, body);
  } else {
    dialog.ShowMessage(ID_PLAIN_TEXT, body);
  }

  const CommandResult result = opened == 0                                ? CommandResult::Done
                               : rowCount < PasswordLayerMinimumRows ? CommandResult::TooShort
                                                                          : CommandResult::Altered;
  ReleaseCommandBuffers(buffers);
  return result;
}

}  // namespace tessarine
