#include "app/command_buffers.h"

#include "envelope/passcode_layer.h"
#include "resources/control_ids.h"
#include "runtime/heap.h"

namespace tessarine {

CommandResult StartCommand(DialogInterface& dialog, DialogCommand command, const std::size_t (&textBufferSizes)[2],
                           CommandBuffers& buffers) {
  if (!CheckInputs(dialog, command)) {
    return CommandResult::InputRejected;
  }
  const std::size_t sizes[CommandBufferCount] = {textBufferSizes[0], textBufferSizes[1], PasswordBufferSize,
                                                 PassCodeBufferSize, PassCodeKeyStringSize};
  bool complete = true;
  for (std::size_t i = 0; i < CommandBufferCount; ++i) {
    buffers.size[i] = sizes[i];
    buffers.buffer[i] = complete ? static_cast<char*>(HeapAllocateZeroed(sizes[i])) : nullptr;
    complete = complete && buffers.buffer[i] != nullptr;
  }
  buffers.table = complete ? BlockTableCreate() : nullptr;
  if (buffers.table == nullptr) {
    ReleaseCommandBuffers(buffers);
    dialog.ReplaceText(ResultBoxOf(command), CommandOutOfMemoryText);
    return CommandResult::OutOfMemory;
  }
  dialog.ReadText(ID_PASSWORD, buffers.buffer[PasswordBuffer], PasswordReadLimit);
  dialog.ReadText(ID_PASSCODE, buffers.buffer[PassCodeBuffer], PassCodeReadLimit);
  return CommandResult::Done;
}

void ReleaseCommandBuffers(CommandBuffers& buffers) {
  for (std::size_t i = 0; i < CommandBufferCount; ++i) {
    WipeAndFree(buffers.buffer[i], buffers.size[i]);
    buffers.buffer[i] = nullptr;
  }
  BlockTableWipeAndFree(buffers.table);
  buffers.table = nullptr;
}

}  // namespace tessarine
