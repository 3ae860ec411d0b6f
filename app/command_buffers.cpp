#include "app/command_buffers.h"

#include "envelope/passcode_layer.h"
#include "resources/control_ids.h"
#include "runtime/heap.h"
#include "runtime/secure_fill.h"

namespace tessarine {

namespace {

constexpr std::size_t CommandBufferCount = 5;

// The buffers of a command in the order of allocation and release.
using AllocationOrder = CommandBuffer* const[CommandBufferCount];

void ReleaseInOrder(AllocationOrder& order, BlockTable& table) {
  for (CommandBuffer* buffer : order) {
    WipeAndFree(buffer->bytes, buffer->size);
    buffer->bytes = nullptr;
  }
  BlockTableWipeAndFree(table);
  table = nullptr;
}

CommandResult StartInOrder(DialogInterface& dialog, DialogCommand command, const std::size_t (&textSizes)[2],
                           AllocationOrder& order, CredentialBuffers& credentials, BlockTable& table,
                           CheckedReadings& readings) {
  if (!CheckInputs(dialog, command, &readings)) {
    return CommandResult::InputRejected;
  }
  const std::size_t sizes[CommandBufferCount] = {textSizes[0], textSizes[1], PasswordBufferSize, PassCodeBufferSize,
                                                 PassCodeKeyStringSize};
  bool complete = true;
  for (std::size_t i = 0; i < CommandBufferCount; ++i) {
    order[i]->size = sizes[i];
    order[i]->bytes = complete ? static_cast<char*>(HeapAllocateZeroed(sizes[i])) : nullptr;
    complete = complete && order[i]->bytes != nullptr;
  }
  table = complete ? BlockTableCreate() : nullptr;
  if (table == nullptr) {
    ReleaseInOrder(order, table);
    dialog.ShowMessage(ResultBoxOf(command), CommandOutOfMemoryText);
    return CommandResult::OutOfMemory;
  }
  ReadCredentials(dialog, FirstReadingThatPassed(readings), credentials);
  return CommandResult::Done;
}

// The typed credential is read into storage of this step's own, zeroed before it
// returns; its buffer receives the reading.
void ReadCredentialInto(DialogInterface& dialog, int controlId, CredentialReading reading, CommandBuffer& buffer) {
  char typed[CredentialTypedMaximum + 1];
  const std::uint32_t length = dialog.ReadText(controlId, typed, sizeof typed);
  SecureZero(buffer.bytes, buffer.size);
  CredentialBytes bytes = {};
  ReadCredential(typed, length, reading, buffer.bytes, buffer.size - 1, &bytes);
  SecureZero(typed, sizeof typed);
}

}  // namespace

CommandResult StartEncryptCommand(DialogInterface& dialog, EncryptBuffers& buffers) {
  AllocationOrder order = {&buffers.text, &buffers.output, &buffers.credentials.password,
                           &buffers.credentials.passCode, &buffers.credentials.keyString};
  CheckedReadings readings = {};
  return StartInOrder(dialog, DialogCommand::Encrypt, {EncryptTextBufferSize, EncryptOutputBufferSize}, order,
                      buffers.credentials, buffers.table, readings);
}

CommandResult StartDecryptCommand(DialogInterface& dialog, DecryptBuffers& buffers) {
  AllocationOrder order = {&buffers.body, &buffers.paste, &buffers.credentials.password,
                           &buffers.credentials.passCode, &buffers.credentials.keyString};
  buffers.readings = {};
  return StartInOrder(dialog, DialogCommand::Decrypt, {DecryptBodyBufferSize, DecryptPasteBufferSize}, order,
                      buffers.credentials, buffers.table, buffers.readings);
}

void ReadCredentials(DialogInterface& dialog, CredentialReading reading, CredentialBuffers& credentials) {
  ReadCredentialInto(dialog, ID_PASSWORD, reading, credentials.password);
  ReadCredentialInto(dialog, ID_PASSCODE, reading, credentials.passCode);
}

void ReleaseCommandBuffers(EncryptBuffers& buffers) {
  AllocationOrder order = {&buffers.text, &buffers.output, &buffers.credentials.password,
                           &buffers.credentials.passCode, &buffers.credentials.keyString};
  ReleaseInOrder(order, buffers.table);
}

void ReleaseCommandBuffers(DecryptBuffers& buffers) {
  AllocationOrder order = {&buffers.body, &buffers.paste, &buffers.credentials.password,
                           &buffers.credentials.passCode, &buffers.credentials.keyString};
  ReleaseInOrder(order, buffers.table);
}

}  // namespace tessarine
