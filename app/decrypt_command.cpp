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

constexpr std::size_t DecryptBodyBufferSize = 30048;
constexpr std::size_t DecryptPasteBufferSize = 30048;
constexpr std::uint32_t DecryptPasteReadLimit = 30048;
constexpr std::uint32_t DecryptBodyCapacity = 30047;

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
  const char* password = buffers.buffer[PasswordBuffer];
  const char* passCode = buffers.buffer[PassCodeBuffer];
  char* keyString = buffers.buffer[KeyStringBuffer];

  dialog.ReadText(ID_ENCRYPTED_TEXT, paste, DecryptPasteReadLimit);

  ExtractArmorBody(paste, body, DecryptBodyCapacity);
  SecureZero(paste, DecryptPasteBufferSize);
  auto* decoded = reinterpret_cast<std::uint8_t*>(paste);
  std::uint32_t decodedLength = 0;
  DecodeRadix64(body, decoded, &decodedLength);

  // A final partial row takes 16 bytes all the same: the zeros behind the decoded
  // bytes, or what the decoder wrote for its last, incomplete group.
  std::uint32_t rowCount = 0;
  while (rowCount * BlockSize < decodedLength) {
    std::memcpy(buffers.table[rowCount], decoded + rowCount * BlockSize, BlockSize);
    ++rowCount;
  }

  RemovePassCodeLayer(buffers.table, rowCount, password, passCode, keyString);
  const int opened = OpenPasswordLayer(buffers.table, body, password, rowCount, DecryptBodyCapacity);
  dialog.ReplaceText(ID_PLAIN_TEXT, body);

  const CommandResult result = opened == 0                                ? CommandResult::Done
                               : rowCount < PasswordLayerMinimumRows ? CommandResult::TooShort
                                                                          : CommandResult::Altered;
  ReleaseCommandBuffers(buffers);
  return result;
}

}  // namespace tessarine
