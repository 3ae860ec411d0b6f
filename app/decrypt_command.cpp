#include <cstring>

#include "app/command_buffers.h"
#include "app/commands.h"
#include "armor/armored_text.h"
#include "armor/radix64.h"
#include "envelope/passcode_layer.h"
#include "envelope/password_layer.h"
#include "resources/dialog_template.h"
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

// Opens the rows split from the decoded bytes under the credentials in their
// buffers; the body buffer then holds the text or the layer's message.
int OpenRows(const std::uint8_t* decoded, std::uint32_t decodedLength, DecryptBuffers& buffers) {
  const std::uint32_t rowCount = SplitIntoRows(decoded, decodedLength, buffers.table);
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
  return OpenRows(decoded, decodedLength, buffers);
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
  SecureZero(paste, DecryptPasteBufferSize);
  auto* decoded = reinterpret_cast<std::uint8_t*>(paste);
  std::uint32_t decodedLength = 0;
  DecodeRadix64(body, decoded, &decodedLength);

  const std::uint32_t rowCount = (decodedLength + BlockSize - 1) / BlockSize;
  int opened = OpenRows(decoded, decodedLength, buffers);
  if (opened != 0 && rowCount >= PasswordLayerMinimumRows && buffers.readings.first && buffers.readings.other) {
    opened = TryTheOtherReading(dialog, decoded, decodedLength, buffers);
  }
  dialog.ReplaceText(ID_PLAIN_TEXT, body);

  const CommandResult result = opened == 0                                ? CommandResult::Done
                               : rowCount < PasswordLayerMinimumRows ? CommandResult::TooShort
                                                                          : CommandResult::Altered;
  ReleaseCommandBuffers(buffers);
  return result;
}

}  // namespace tessarine
