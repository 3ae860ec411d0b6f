#include "app/command_buffers.h"

#include "app/commands.h"
#include "runtime/heap.h"

namespace tessarine {

bool AcquireCommandBuffers(CommandBuffers& buffers, const std::size_t (&sizes)[CommandBufferCount],
                           DialogInterface& dialog, int resultBox) {
  bool complete = true;
  for (std::size_t i = 0; i < CommandBufferCount; ++i) {
    buffers.size[i] = sizes[i];
    buffers.buffer[i] = complete ? static_cast<char*>(HeapAllocateZeroed(sizes[i])) : nullptr;
    complete = complete && buffers.buffer[i] != nullptr;
  }
  buffers.table = complete ? BlockTableCreate() : nullptr;
  if (buffers.table == nullptr) {
    ReleaseCommandBuffers(buffers);
    dialog.ReplaceText(resultBox, CommandOutOfMemoryText);
    return false;
  }
  return true;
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
