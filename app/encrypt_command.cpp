#include <cstring>

#include "app/command_buffers.h"
#include "app/commands.h"
#include "armor/armored_text.h"
#include "envelope/passcode_layer.h"
#include "envelope/password_layer.h"
#include "resources/control_ids.h"
#include "runtime/secure_fill.h"

namespace tessarine {

namespace {

constexpr std::uint32_t EncryptTextReadLimit = 10015;
constexpr std::uint32_t EncryptOutputCapacity = 30047;
// The rows are joined behind the armored text in the output buffer: at most 631 rows
// (10096 bytes) from here end at byte 25095, and the longest armored text, 14007
// bytes with its NUL, ends well before it. The text buffer holds only 626 rows.
constexpr std::size_t EncryptJoinOffset = 15000;

}  // namespace

CommandResult RunEncryptCommand(DialogInterface& dialog) {
  EncryptBuffers buffers = {};
  const CommandResult started = StartEncryptCommand(dialog, buffers);
  if (started != CommandResult::Done) {
    return started;
  }
  char* text = buffers.text.bytes;
  char* output = buffers.output.bytes;
  const char* password = buffers.credentials.password.bytes;
  const char* passCode = buffers.credentials.passCode.bytes;
  char* keyString = buffers.credentials.keyString.bytes;

  dialog.ReadText(ID_PLAIN_TEXT, text, EncryptTextReadLimit);

  CommandResult result = CommandResult::Done;
  const std::uint32_t rowCount = SealPasswordLayer(text, buffers.table, password);
  if (rowCount < PasswordLayerMinimumRows) {
    // The text buffer now holds the random source's message.
    dialog.ShowMessage(ID_ENCRYPTED_TEXT, text);
    result = CommandResult::RandomSourceFailed;
  } else {
    ApplyPassCodeLayer(buffers.table, rowCount, password, passCode, keyString);
    // The typed text is gone from memory from here on.
    SecureZero(text, EncryptTextBufferSize);
    SecureZero(output, EncryptOutputBufferSize);
    auto* joined = reinterpret_cast<std::uint8_t*>(output + EncryptJoinOffset);
    for (std::uint32_t row = 0; row < rowCount; ++row) {
      std::memcpy(joined + row * BlockSize, buffers.table[row], BlockSize);
    }
    BuildArmoredText(joined, rowCount * static_cast<std::uint32_t>(BlockSize), output, EncryptOutputCapacity,
                     ArmorBodyLineLength);
    dialog.ReplaceText(ID_ENCRYPTED_TEXT, output);
  }
  ReleaseCommandBuffers(buffers);
  return result;
}

}  // namespace tessarine
